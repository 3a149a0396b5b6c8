#pragma once

namespace salvent {

/// The marked rows of a grid. A row that doesn't exist reads as unmarked and can't be marked.
class IKelmaBookmarks {
public:
  virtual ~IKelmaBookmarks() = default;

  virtual void Clear() = 0;
  virtual bool Contains(int row) const = 0;
  virtual int Count() const = 0;
  virtual void Append(int row) = 0;
  virtual void Remove(int row) = 0;
  /// Drops the marks of records that are no longer shown.
  virtual void Update() = 0;
  virtual void Reserve(int count) = 0;
};

}  // namespace salvent
