#pragma once

#include <memory>

namespace salvent {

class TMDIBoard;
class TMDIFrame;
class TMDILayer;

/// Makes the boards, sheets and frames of a desktop. Derive from it to substitute subclasses.
class TMDIFactory {
public:
  virtual ~TMDIFactory() = default;

  virtual std::unique_ptr<TMDIBoard> CreateBoard() const;
  virtual std::unique_ptr<TMDILayer> CreateLayer() const;
  virtual std::unique_ptr<TMDIFrame> CreateFrame() const;
};

}  // namespace salvent
