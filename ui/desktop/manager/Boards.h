#pragma once

#include "platform/Xml.h"
#include "store/criteria/MarketType.h"
#include "ui/framework/mdi/MDIBoard.h"
#include "ui/framework/mdi/MDIFrame.h"
#include "ui/framework/mdi/MDILayer.h"

// The terminal's own boards, sheets and frames.
namespace salvent {

inline constexpr int MaxWindowsPerSheet = 200;
inline constexpr int MaxWindows = 2000;
/// Besides the always-on-top one.
inline constexpr int MaxSheets = 100;

/// A sheet that remembers the layouts of the windows that were closed on it.
class TQRALayer : public TMDILayer {
public:
  void Clear() override;

  /// The identity as desktop files have it.
  QString IDText() const { return LayerID().toString().toUpper(); }
  TXmlNode FindStored(const QString& layoutName, const QString& code) const {
    return Storage.FindChild(layoutName, "Code", code);
  }

  /// One element for each kind and code of window.
  const TXmlNode Storage = TXmlNode::Create("Storage");
  /// The English name of a sheet that the terminal named, which the sheet is called by in the user's language for as
  /// long as the user keeps that name; empty for a name of the user's.
  QString SuppliedName;
};

/// The sheets of one market.
class TQRABoard : public TMDIBoard {
public:
  TQRALayer* Layer(int index) const { return static_cast<TQRALayer*>(Item(index)); }
  /// Whether the session shows the board's market.
  bool Visible() const;
  /// Gives a board without a user's sheet the default one.
  void Empty();

  bool CanAdd(bool showWarning) override;
  void Clear() override;

  TVynMarketType Market = mktAnything;
  /// The board's element of the desktop file, kept as it was read while the board is hidden.
  TXmlNode Layout;

protected:
  void AfterConstruction() override;
};

/// A frame that brings its board and sheet to the front when it is given the focus.
class TQRAFrame : public TMDIFrame {
  Q_OBJECT

public:
  void SetFocus() override;

protected:
  bool event(QEvent* event) override;
};

class TQRAFactory : public TMDIFactory {
public:
  std::unique_ptr<TMDIBoard> CreateBoard() const override { return std::make_unique<TQRABoard>(); }
  std::unique_ptr<TMDILayer> CreateLayer() const override { return std::make_unique<TQRALayer>(); }
  std::unique_ptr<TMDIFrame> CreateFrame() const override { return std::make_unique<TQRAFrame>(); }
};

/// The frame that an event is about, or null.
TMDIFrame* FrameOf(const TMDIEvent& event);

}  // namespace salvent
