#pragma once

#include <memory>

#include <QGroupBox>
#include <QLabel>

#include "store/filters/VynFilters.h"
#include "ui/controls/edits/NumberEdit.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/transactions/framework/BaseTransElem.h"

namespace salvent {

class TfrmTransElemSettleCode;
struct TFloatingRate;

/// Edits the second part of a repo trade: its term among those that the security's settlement code offers, its
/// rate, and whether the repo is open. A term that isn't offered and a rate beyond 100% are marked.
class TfrmTransElemRepo2 : public TfrmBaseTransElem {
  Q_OBJECT

public:
  explicit TfrmTransElemRepo2(QWidget* owner);

  bool OpenRepo() const { return fOpenRepo; }
  void SetOpenRepo(bool open);
  bool BadRepoTerm() const { return fBadRepoTerm; }
  bool BadRepoRate() const { return fBadRepoRate; }
  /// At least one term was offered since the terms were last updated; one of them of an open repo.
  bool SettleCodesLoaded() const { return fSettleCodesLoaded; }
  bool HasOpenRepoSettleCode() const { return fHasOpenRepoSettleCode; }
  /// "Y" for an open repo, else a blank, or "N" with IsOpenRepoNotBlank.
  QChar GetOpenRepoFlag() const;

  TVynLookupCombo* TermLookup() const { return lcTerm; }
  TKelmaNumberEdit* RateEdit() const { return edRate; }

  void InitializeColors() override;
  void InitializeControls() override;
  void FinalizeControls() override;
  void DisplayParams(TVynParams& params) override;
  void AfterDisplayParams() override;
  void GatherParams(TVynParams& params) override;
  void FrameChanged(TfrmBaseTransaction* frame, QObject* sender) override;
  bool InputAccepted() const override;
  bool Validate(TVynParams& params) override;
  void BoardChanged(TVynRecord* boardRow) override;
  void SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) override;

  bool LimitRepoRate = true;
  bool IsOpenRepoNotBlank = false;
  QString RepoTermParamName = "REPOTERM";
  QString RepoRateParamName = "REPORATE";
  QString IsOpenRepoParamName = "ISOPENREPO";

protected:
  virtual void UpdateSettleDate();
  virtual void UpdateValidRepoTerms();
  virtual std::optional<TFloatingRate> IsFloatingRate() const;
  void CheckRepoTerm();
  void CheckRepoRate();
  void UpdateFloatingRateInfo();
  bool AcceptSecSettleCode(const TVynRecord* row);

  QGroupBox* Repo2 = Add<QGroupBox>("Repo2", "REPO trade second part");
  QLabel* RepoTerm = Add<QLabel>("RepoTerm", "REPO term:");
  TVynLookupCombo* lcTerm = Add<TVynLookupCombo>("lcTerm");
  QLabel* BadTermIcon = Add<QLabel>("BadTermIcon");
  QLabel* RepoRate = Add<QLabel>("RepoRate", "Rate, %|Spread, %:");
  TKelmaNumberEdit* edRate = Add<TKelmaNumberEdit>("edRate");
  QLabel* BadRateIcon = Add<QLabel>("BadRateIcon");
  QLabel* Repo2Info = Add<QLabel>("Repo2Info", "Buyback price: %s\nBuyback value: %s");
  QLabel* SettleDate2 = Add<QLabel>("SettleDate2", "Benchmark: %s (%s)|Settle date: %s");

  TfrmTransElemSettleCode* SettleCodeFrame = nullptr;

private:
  bool TermListed(const QString& term) const;
  void ShowIcon(QLabel* icon, bool shown, const QString& hint);

  TVynTable* fSecSettleCodes = nullptr;
  TVynColumn* fOpenRepoColumn = nullptr;
  std::unique_ptr<TParamsFilter> fFilter;
  Variant fRepoTerm;
  int fPriceLength = 0;
  bool fBadRepoTerm = false;
  bool fBadRepoRate = false;
  bool fOpenRepo = false;
  bool fSettleCodesLoaded = false;
  bool fHasOpenRepoSettleCode = false;
  QString sFixedRatePrompt;
  QString sFloatRatePrompt;
  QString sBenchmarkPrompt;
  QString sSettlDatePrompt;
  QString fBenchmarkStr;
};

/// The match reference of a negotiated deal, chosen among the user's for the board, or typed.
class TfrmTransElemMatchRef : public TfrmBaseTransElem {
  Q_OBJECT

public:
  explicit TfrmTransElemMatchRef(QWidget* owner);

  void DisplayDefaults(bool clear);
  TVynLookupCombo* Lookup() const { return lcMatchRef; }

  void InitializeControls() override;
  void FinalizeControls() override;
  void DisplayParams(TVynParams& params) override;
  void GatherParams(TVynParams& params) override;
  void BoardChanged(TVynRecord* boardRow) override;
  void ValueSetChanged(bool used, TValueSetTypes types) override;

protected:
  bool MatchRefFilter(const TVynRecord* row);

  QLabel* MatchRef = Add<QLabel>("MatchRef", "Match ref.:");
  TVynLookupCombo* lcMatchRef = Add<TVynLookupCombo>("lcMatchRef");

private:
  TVynColumn* FBoardColumn = nullptr;
};

/// The start, lower and upper discount of a repo, in percent.
class TfrmTransElemDiscount : public TfrmBaseTransElem {
  Q_OBJECT

public:
  explicit TfrmTransElemDiscount(QWidget* owner);

  void InitializeColors() override;
  void InitializeControls() override;
  void DisplayParams(TVynParams& params) override;
  void GatherParams(TVynParams& params) override;
  bool Validate(TVynParams& params) override;
  void SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) override;

  QString StartDiscountParamName = "STARTDISCOUNT";
  QString LowerDiscountParamName = "LOWERDISCOUNT";
  QString UpperDiscountParamName = "UPPERDISCOUNT";

protected:
  QGroupBox* Discount = Add<QGroupBox>("Discount", "Discount, %");
  QLabel* Start = Add<QLabel>("Start", "Start:");
  TKelmaNumberEdit* edStart = Add<TKelmaNumberEdit>("edStart");
  QLabel* Lower = Add<QLabel>("Lower", "Lower:");
  TKelmaNumberEdit* edLower = Add<TKelmaNumberEdit>("edLower");
  QLabel* Upper = Add<QLabel>("Upper", "Upper:");
  TKelmaNumberEdit* edUpper = Add<TKelmaNumberEdit>("edUpper");

private:
  std::array<std::pair<TKelmaNumberEdit*, const QString*>, 3> Edits() const;
};

/// The repo rate and the buy-back price.
class TfrmTransElemRepoRatePrice : public TfrmBaseTransElem {
  Q_OBJECT

public:
  explicit TfrmTransElemRepoRatePrice(QWidget* owner);

  void InitializeControls() override;
  void DisplayParams(TVynParams& params) override;
  void GatherParams(TVynParams& params) override;
  bool InputAccepted() const override;
  bool Validate(TVynParams& params) override;
  void SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) override;

protected:
  QLabel* Rate = Add<QLabel>("Rate", "Rate, %:");
  TKelmaNumberEdit* edRate = Add<TKelmaNumberEdit>("edRate");
  QLabel* Price2 = Add<QLabel>("Price2", "Buy back price:");
  TKelmaNumberEdit* edPrice2 = Add<TKelmaNumberEdit>("edPrice2");
};

/// The amount of a repo.
class TfrmTransElemRepoValue : public TfrmBaseTransElem {
  Q_OBJECT

public:
  explicit TfrmTransElemRepoValue(QWidget* owner);

  TKelmaNumberEdit* ValueEdit() const { return edValue; }

  void InitializeColors() override;
  void UpdateEnabledState() override;
  void InitializeControls() override;
  void DisplayParams(TVynParams& params) override;
  void AfterDisplayParams() override;
  void GatherParams(TVynParams& params) override;
  bool InputAccepted() const override;
  bool Validate(TVynParams& params) override;
  void BoardChanged(TVynRecord* boardRow) override;

  QString ParamName = "REPOORDERVALUE";
  QString ValidationName = "REPOVALUE";

protected:
  QLabel* Value = Add<QLabel>("Value", "REPO value:");
  TKelmaNumberEdit* edValue = Add<TKelmaNumberEdit>("edValue");
};

}  // namespace salvent
