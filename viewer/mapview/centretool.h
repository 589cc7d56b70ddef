// "Center Display": the next press on the map centres the view on that point.
#pragma once

#include "viewer/mapview/tool.h"

namespace atacor {

class CentreTool : public Tool {
 public:
  explicit CentreTool(ToolHost& host) : host_(host) {}
  InteractionMode Mode() const override { return InteractionMode::kCentreArmed; }
  ToolState Press(int x, int y) override;

 private:
  ToolHost& host_;
};

}  // namespace atacor
