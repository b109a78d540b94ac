// What the posting of a run came to, for the run's end: the messages the posting tried to
// write, those of them that did not reach their base, and the changes of user records (the
// actions of user messages, the counter resets of the subscription scan) that failed.
//
// A message refused by its conditions was not tried and counts nowhere.
#pragma once

#include <string>
#include <string_view>

namespace kivo {

struct PostingTally {
  int posts = 0;
  int failedPosts = 0;
  int failedRecordChanges = 0;

  PostingTally& operator+=(const PostingTally& other) {
    posts += other.posts;
    failedPosts += other.failedPosts;
    failedRecordChanges += other.failedRecordChanges;
    return *this;
  }
  bool anyFailed() const { return failedPosts > 0 || failedRecordChanges > 0; }
};

// The run's last Result text and its line on standard error when something failed, pointing
// at the log by its name: "3 of 7 posts failed, see KIVO.LOG", "1 user record change failed,
// see KIVO.LOG", or both parts joined by ", ".
std::string FailureSummary(const PostingTally& tally, std::string_view logName);

}  // namespace kivo
