#pragma once

#include "store/criteria/VynParams.h"
#include "ui/desktop/windows/BaseChild.h"

namespace salvent {

/// Where DisplayParams puts a separator, so that the text can follow or precede another.
enum class TParamsSeparator { psAfter, psBefore, psNone };
using enum TParamsSeparator;

/// The base of the windows that show a context: it keeps the context, captions the window after it and its visible
/// parameters, resolves "%NAME" references from what it shows, and keeps those parameters in the layout.
class TfrBaseDisplay : public TfrBaseChild, public virtual IVynDisplay {
  Q_OBJECT

public:
  explicit TfrBaseDisplay(QWidget* owner);

  static TChildBehaviour Behaviour() { return {cbContextRequired, cbDuplicatable}; }

  PVynContext GetContext() const override { return fContext; }
  void SetContext(const PVynContext& context) override;
  void CopyToClipboard(bool whole) override;
  void CopyParams(TVynParams& params) override;
  void FillParams(TVynParams& params) override;
  std::int64_t GetMethods() const override;
  QString LayoutCode() const override { return fContext ? fContext->GetSource() : QString(); }
  void RequestUpdate() override;

  /// Recaptions the window; `full` computes the text of its parameters anew.
  void UpdateCaption(bool full);
  /// The texts of the visible criteria that have a value, lookup texts where the table has them, with a separator.
  static QString DisplayParams(const TVynTable* table, const TVynParams& params, TParamsSeparator separator);

protected:
  /// The caption of the context, and the texts of its visible parameters. `full` recomputes the cached part.
  virtual QString FormatCaption(bool full);
  /// The part of FormatCaption's text that the sheet makes room for as it lays its windows out
  /// (`TMDIFrame::FittedCaption`); the whole by default.
  virtual QString FittedCaption() const { return fCaption; }
  /// What the window adds to its caption after FormatCaption's text to count its records; none by default.
  virtual QString RecordCountText() const { return {}; }
  /// Asked of each parameter that a layout brings; false drops it.
  virtual void ParamLoaded(TVynParam& param, bool& accept);
  /// The table whose lookups name the parameters in the caption.
  virtual const TVynTable* CaptionTable() const { return nullptr; }

  void DoSaveLayout(const TXmlNode& node, TLayoutMode mode) override;
  void DoLoadLayout(const TXmlNode& node, TLayoutMode mode) override;

  /// The text that FormatCaption computed last.
  QString fCaption;

private:
  PVynContext fContext;
};

}  // namespace salvent
