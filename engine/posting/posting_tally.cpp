/*
 * Builds the failure line from a run's tally, adding a part for each failure count above zero and
 * ending with the log's name.
 */
#include "engine/posting/posting_tally.h"

namespace kivo {

std::string FailureSummary(const PostingTally& tally, std::string_view logName) {
  std::string text;
  if (tally.failedPosts > 0) {
    // The plural follows the total, not the failures: 1 of 3 gives "1 of 3 posts failed".
    text = std::to_string(tally.failedPosts) + " of " + std::to_string(tally.posts) +
           (tally.posts == 1 ? " post" : " posts") + " failed";
  }
  if (tally.failedRecordChanges > 0) {
    if (!text.empty()) text += ", ";
    text += std::to_string(tally.failedRecordChanges) + " user record " +
            (tally.failedRecordChanges == 1 ? "change" : "changes") + " failed";
  }
  // With both counts zero only ", see " and the name remain, so ReportFailures checks anyFailed()
  // first.
  return text + ", see " + std::string(logName);
}

}  // namespace kivo
