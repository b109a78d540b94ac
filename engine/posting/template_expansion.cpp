#include "engine/posting/template_expansion.h"

#include <algorithm>

#include "common/metastring_catalogue.h"
#include "common/text_utils.h"
#include "engine/engine_log.h"
#include "engine/posting/disk_report.h"
#include "engine/state_file.h"
#include "platform/runtime_error.h"

namespace kivo {

namespace {

bool IsStructureByte(char c) { return c == '\0' || c == '\x01' || c == '\n' || c == '\r'; }

// A line under expansion: its text and, per character, whether it came from the caller.
class MarkedLine {
 public:
  explicit MarkedLine(std::string_view text) : text_(text), plain_(text_.size(), false) {}

  // The first occurrence of `token` that contains no caller character, or npos.
  size_t Find(std::string_view token) const {
    for (size_t at = text_.find(token); at != std::string::npos; at = text_.find(token, at + 1)) {
      const auto first = plain_.begin() + static_cast<std::ptrdiff_t>(at);
      if (std::none_of(first, first + static_cast<std::ptrdiff_t>(token.size()),
                       [](bool p) { return p; })) {
        return at;
      }
    }
    return std::string::npos;
  }

  // Whether `token`, a word "%NAME%" with no '%' in NAME, may stand in the text: such a word
  // can only stand between a '%' and the next one. A quick answer for the many metastrings a
  // line does not hold; Find gives the place.
  bool MayHold(std::string_view token) {
    if (wordsStale_) FindWords();
    const std::string_view text(text_);
    return std::any_of(words_.begin(), words_.end(), [&](const std::pair<size_t, size_t>& word) {
      return word.second == token.size() && text.substr(word.first, word.second) == token;
    });
  }

  void Erase(size_t at, size_t count) {
    wordsStale_ = true;
    text_.erase(at, count);
    const auto first = plain_.begin() + static_cast<std::ptrdiff_t>(at);
    plain_.erase(first, first + static_cast<std::ptrdiff_t>(count));
  }

  void Insert(size_t at, std::string_view value, bool plain) {
    wordsStale_ = true;
    std::string inserted(value);
    // A caller's text is data: a line end, a NUL or a control-line mark inside it must not
    // split the line, end a JAM text or make a kludge line for the tossers.
    if (plain) std::replace_if(inserted.begin(), inserted.end(), IsStructureByte, ' ');
    text_.insert(at, inserted);
    plain_.insert(plain_.begin() + static_cast<std::ptrdiff_t>(at), value.size(), plain);
    Cut();
  }

  void Clear() {
    wordsStale_ = true;
    text_.clear();
    plain_.clear();
  }

  // Whether position `at` holds a character of the template or of the system.
  bool HasOwnChar(size_t at) const { return at < text_.size() && !plain_[at]; }
  char At(size_t at) const { return text_[at]; }

  ExpandedLine Take() { return {std::move(text_), std::move(plain_)}; }

 private:
  void Cut() {
    if (text_.size() > kMaxExpandedLength) {
      text_.resize(kMaxExpandedLength);
      plain_.resize(kMaxExpandedLength);
    }
  }

  // Every stretch from a '%' to the next one, as (start, length).
  void FindWords() {
    words_.clear();
    size_t from = text_.find('%');
    while (from != std::string::npos) {
      const size_t to = text_.find('%', from + 1);
      if (to == std::string::npos) break;
      words_.emplace_back(from, to - from + 1);
      from = to;
    }
    wordsStale_ = false;
  }

  std::string text_;
  std::vector<bool> plain_;
  std::vector<std::pair<size_t, size_t>> words_;
  bool wordsStale_ = true;
};

// Whether every metastring is a word "%NAME%" with no '%' in NAME (MarkedLine::MayHold).
bool TokensAreWords() {
  static const bool words =
      std::all_of(kMetastrings.begin(), kMetastrings.end(), [](const Metastring& meta) {
        const std::string_view t = meta.token;
        return t.size() >= 2 && t.front() == '%' && t.back() == '%' &&
               t.substr(1, t.size() - 2).find('%') == std::string_view::npos;
      });
  return words;
}

// Characters `start` (1-based) to start + length - 1 of `text`, as far as it reaches.
std::string Copy(std::string_view text, size_t start, size_t length) {
  if (start - 1 >= text.size()) return {};
  return std::string(text.substr(start - 1, length));
}

bool Contains(std::string_view line, std::string_view token) {
  return line.find(token) != std::string_view::npos;
}

// Whether no metastring can be found in `line`, however it is expanded: one can only be found
// where a '%' stands, and text comes into a line only in the place of one found.
bool HoldsNoMetastring(std::string_view line) {
  static const bool everyTokenBeginsWithPercent =
      std::all_of(kMetastrings.begin(), kMetastrings.end(),
                  [](const Metastring& meta) { return meta.token.starts_with('%'); });
  return everyTokenBeginsWithPercent && line.find('%') == std::string_view::npos;
}

// Appends the names of a list file: lines 2 to `count` of the running line number (the file's
// first count - 1 lines), at most `maxNames`. A file that is missing or shorter gives empty
// lines for the names it lacks; `skipEmpty` leaves those out.
void AppendNameList(std::string_view file, int count, int maxNames, bool skipEmpty,
                    MessageText& body, const ExpansionContext& context) {
  const int wanted = count - 1;
  if (wanted <= 0) return;
  const int names = std::min(wanted, maxNames);
  BufferedTextReader reader;
  const bool open = reader.OpenReader(file);
  for (int i = 0; i < names; ++i) {
    std::string name = open ? reader.ReadLine() : std::string();
    // The names are users' own: no control-line mark or NUL of theirs reaches the text.
    std::replace_if(name.begin(), name.end(), IsStructureByte, ' ');
    if (!(skipEmpty && name.empty())) body.AddLine(name);
  }
  if (open) (void)reader.CloseReader();
  if (wanted > names) {
    LogLine(LogType::kWarning,
            "Only the first " + std::to_string(names) + " of " + std::to_string(wanted) +
                " names of " + std::string(file) + " were listed",
            context.nodeText);
  }
}

}  // namespace

ExpandedLine ExpandLine(std::string_view line, ExpansionContext& context) {
  ReadStateFile(context.state);
  if (HoldsNoMetastring(line)) {
    const std::string_view kept = line.substr(0, kMaxExpandedLength);
    return {std::string(kept), std::vector<bool>(kept.size(), false)};
  }
  const MetaSources sources{context.state, context.systemName, context.nodeText,
                            CurrentClock().Now(), context.lists};
  PendingMessage& message = context.message;
  MarkedLine marked(line.substr(0, kMaxExpandedLength));

  const bool tokensAreWords = TokensAreWords();
  for (const Metastring& meta : kMetastrings) {
    if (tokensAreWords && !marked.MayHold(meta.token)) continue;
    const size_t at = marked.Find(meta.token);
    if (at == std::string::npos) continue;
    marked.Erase(at, meta.token.size());
    const bool plain = meta.origin == MetaOrigin::kCaller;
    switch (meta.effect) {
      case MetaEffect::kValue:
        marked.Insert(at, meta.value(sources), plain);
        break;
      case MetaEffect::kCounter: {
        const std::string_view name = meta.token.substr(1, meta.token.size() - 2);
        const uint16_t count = context.state.counter(CounterIndex(name).value_or(0));
        marked.Insert(at, IntToStr(static_cast<int16_t>(count)), plain);
        break;
      }
      case MetaEffect::kHeaderFrom:
        message.SetFrom(Copy(line, 7, PendingMessage::kNameCapacity));
        marked.Clear();
        break;
      case MetaEffect::kHeaderTo:
        message.SetTo(Copy(line, 5, PendingMessage::kNameCapacity));
        marked.Clear();
        break;
      case MetaEffect::kHeaderSubject:
        message.SetSubject(Copy(line, 10, PendingMessage::kSubjectCapacity));
        marked.Clear();
        break;
      case MetaEffect::kTogglePrivate:
        message.msgPrivate = !message.msgPrivate;
        break;
      case MetaEffect::kDiskReport: {
        // The character behind the metastring names the drive and goes with it; a caller's
        // character is never taken for a drive letter.
        char letter = 0;
        if (marked.HasOwnChar(at)) {
          letter = marked.At(at);
          marked.Erase(at, 1);
        }
        marked.Insert(at, DiskReport(letter), plain);
        break;
      }
    }
  }
  return marked.Take();
}

std::string ExpandMetastrings(std::string_view line, ExpansionContext& context) {
  return ExpandLine(line, context).text;
}

namespace {

// Appends the body made of the template lines `nextLine` gives, one per call (false after the
// last); each stays valid until the next call.
template <class NextLine>
void WriteBody(NextLine nextLine, MessageText& body, ExpansionContext& context) {
  StateRecord& state = context.state;
  // Each name list is written once per message: a later list line of the same template finds
  // it reset. KIVO.DAT keeps the count for the next copy of the report (see below).
  bool whoToListed = false;
  bool birthdaysListed = false;
  // A line without a metastring reads KIVO.DAT as every expanded line does; that read is made
  // when the record is next looked at (by a later line, or at the end of the body). Nothing
  // writes KIVO.DAT while a body is written, so it gives the record the line's read gave.
  bool readOwed = false;
  const auto readIfOwed = [&] {
    if (readOwed) ReadStateFile(state);
    readOwed = false;
  };
  for (std::string_view line; nextLine(line);) {
    if (line.size() < 2) {
      body.AddLine("");
      continue;
    }
    // A line without a metastring goes in as it stands; only its first byte can make it a
    // control line.
    if (HoldsNoMetastring(line)) {
      readOwed = true;
      const std::string_view kept = line.substr(0, kMaxExpandedLength);
      if (kept.front() == '\x01') {
        body.AddControlLine(kept);
      } else {
        body.AddLine(kept);
      }
      continue;
    }
    readIfOwed();
    std::string text(line);

    if (Contains(text, meta::kPassword)) {
      const int count = std::min<int>(state.passwordCount(), StateRecord::kPasswordEntries);
      for (int i = count; i >= 1; --i) body.AddLine(state.passwordTried(i));
      context.lists.password.clear();
    }
    if (Contains(text, meta::kUpload)) {
      const int count = std::min<int>(state.uploadCount(), StateRecord::kUploadEntries);
      for (int i = count; i >= 1; --i) body.AddLine(TrimTrailing(state.uploadedFile(i), ' '));
      context.lists.upload.clear();
      text.clear();
    }
    if (Contains(text, meta::kWhoTo)) {
      ReadStateFile(state);
      const int count = whoToListed ? 1 : state.whoToCount();
      AppendNameList(kScanListFile, count, kMaxWhoToNames, true, body, context);
      whoToListed = true;
      // Only this copy is reset: KIVO.DAT keeps the count, so that every co-sysop copy of the
      // report lists the names too. The engine core resets the file after the last copy.
      state.setWhoToCount(1);
      context.lists.whoTo.clear();
      text.clear();
    }

    ExpandedLine expanded;
    if (Contains(text, meta::kBirthdayName)) {
      ReadStateFile(state);
      const int count = birthdaysListed ? 1 : state.birthdayNameCount();
      AppendNameList(kBirthdayListFile, count, kMaxBirthdayNames, false, body, context);
      birthdaysListed = true;
      state.setBirthdayNameCount(1);
      context.lists.birthdayName.clear();
    } else {
      expanded = ExpandLine(text, context);
    }

    // The first two positions decide; where the expanded line is shorter they still hold the
    // template's characters, so an emptied line is judged by its template text. Characters
    // that came from the caller decide nothing.
    auto own = [&](size_t i, char& c) {
      if (i < expanded.text.size()) {
        c = expanded.text[i];
        return !expanded.plain[i];
      }
      c = line[i];
      return true;
    };
    char first = 0;
    char second = 0;
    const bool ownFirst = own(0, first);
    const bool ownSecond = own(1, second);
    const char upper = static_cast<char>(second >= 'a' && second <= 'z' ? second - 32 : second);
    if (ownFirst && ownSecond && first == '%' &&
        (upper == 'F' || upper == 'N' || upper == 'S' || upper == 'T')) {
      continue;
    }
    if (ownFirst && first == '\x01') {
      body.AddControlLine(expanded.text);
    } else {
      body.AddLine(expanded.text);
    }
  }
  readIfOwed();
}

}  // namespace

void WriteTemplateBody(BufferedTextReader& reader, MessageText& body, ExpansionContext& context) {
  std::string read;
  WriteBody(
      [&](std::string_view& line) {
        read = reader.ReadLine();
        line = read;
        return reader.LineFound();
      },
      body, context);
}

void WriteTemplateBody(const std::vector<std::string>& lines, MessageText& body,
                       ExpansionContext& context) {
  size_t next = 0;
  WriteBody(
      [&](std::string_view& line) {
        if (next == lines.size()) return false;
        line = lines[next++];
        return true;
      },
      body, context);
}

}  // namespace kivo
