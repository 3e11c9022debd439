// src/vcl/ExtCtrls.h
// The panel: a container with bevels drawn by the layer itself.
#ifndef VCL_EXTCTRLS_H
#define VCL_EXTCTRLS_H

#include "vcl/Controls.h"

namespace vcl {

// Declares a container whose frame is an outer bevel, a border and an inner bevel, all kept as
// plain values that its painting and child alignment share.
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

class TPanel : public TWinControl {
 public:
  explicit TPanel(TComponent* owner);

  TBevelCut BevelInner() const { return bevel_inner_; }
  TBevelCut BevelOuter() const { return bevel_outer_; }

  bool SetProperty(const std::string& name, const TPropertyValue& value) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  LRESULT WndProc(UINT message, WPARAM wparam, LPARAM lparam) override;
  RECT AlignRect() override;

 private:
  void Paint(HDC dc);

  TBevelCut bevel_inner_ = bvNone;
  TBevelCut bevel_outer_ = bvRaised;
  // One width serves both bevels, and a bevel set to bvNone takes up none of it.
  int bevel_width_ = 1;
  int border_width_ = 0;
};

}  // namespace vcl

#endif  // VCL_EXTCTRLS_H
