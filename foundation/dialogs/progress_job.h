#pragma once

// What the busy dialog waits for: a pending request answers whether it has finished. The poll
// only asks; it never takes the request's result, which stays with the request's owner.
class ProgressJob {
 public:
  virtual ~ProgressJob() = default;
  virtual bool IsDone() const = 0;
};
