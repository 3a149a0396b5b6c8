#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include "admin/frames/TransElemIdFrame.h"
#include "engine/tables/QELTables.h"
#include "platform/FlagSet.h"
#include "store/filters/VynFilters.h"
#include "store/sync/SynchroTable.h"
#include "ui/controls/basic/WrappedCheckBox.h"
#include "ui/controls/edits/NumberEdit.h"
#include "ui/controls/gridedit/GridEdit.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/controls/vyngrid/VynGrid.h"
#include "ui/transactions/framework/BaseTEDialog.h"

namespace salvent {

class TKelmaJob;

/// The parts of a sponsored owner's restrictions, in the order of the pages, of loading and of sending: the general
/// settings in the owner's own row, then the eight lists.
enum class TLimitElem {
  smaGeneral,
  smaOrders,
  smaHoldings,
  smaPositions,
  smaClients,
  smaBoards,
  smaSecs,
  smaSecBoards,
  smaTrdaccBoard,
};
using enum TLimitElem;
using TLimitElems = FlagSet<TLimitElem, std::uint16_t>;
inline constexpr int LimitElemCount = 9;

/// Whose restrictions the editor shows: a sponsored user's, or a user group's.
enum class TLimitOwner { loUser, loGroup };
using enum TLimitOwner;

/// Views and edits the restrictions of one sponsored user or user group of a firm, list by list, and sends what
/// changed as one transaction for each changed row or list, each after the one before has succeeded. The exchange's
/// administrators edit every firm's users, a firm's administrator those of his firm but their client codes, anyone
/// else sees his own restrictions only.
class TdlgTransSMALimits : public TdlgBaseTE {
  Q_OBJECT

public:
  explicit TdlgTransSMALimits(const TTransDialogArgs& args);

  static bool MultipleCopiesAllowed() { return false; }

  static QString TableName(TLimitElem element);
  static QString TransactionName(TLimitElem element);
  /// The session has the element's table and its transaction.
  static bool Available(const TUlmarManager& manager, TLimitElem element);
  /// The general settings and at least one list can be edited in the session.
  static bool Available(const TUlmarManager& manager);

  void FrameChanged(TfrmBaseTransaction* frame, QObject* sender) override;
  void UpdateActions() override;

  // What the window tests look at.
  QString CurrentFirmID() const { return fCurrentFirmID; }
  /// The user or group whose restrictions are shown; empty while there is none.
  QString CurrentLimitOwnerID() const;
  TLimitOwner LimitOwner() const { return fLimitOwner; }
  TLimitElems Changes() const { return fChanges; }
  TVynGrid* GridOf(TLimitElem element) const { return fControls[Index(element)].Grid; }
  TfrmGridEdit* EditorOf(TLimitElem element) const { return fControls[Index(element)].Editor; }
  QCheckBox* SwitchOf(TLimitElem element) const { return fControls[Index(element)].OnOff; }
  /// The page's last load failed, so that it stays disabled and is not sent.
  bool LoadFailed(TLimitElem element) const { return fControls[Index(element)].LoadFailed; }
  bool Loading() const { return fLoadingCount > 0; }
  void SelectPage(TLimitElem element);

protected:
  void FormCreate() override;
  void BeforeDestruction() override;
  bool CloseQuery() override;
  void DisplayParams(TVynParams& params) override;
  bool ValidateParams(TVynParams&) override { return true; }
  bool Validate(TVynParams&) override { return true; }
  bool Confirm(const TVynParams&) override { return true; }
  void OkClick() override;
  void CancelClick() override;
  void OnTransactionExecuted(TKelmaJob& job) override;

private:
  struct TLimitControls {
    /// Lets go of the copy and the views behind it, once the grid and its editor no longer show them.
    void Release();

    bool Available = false;
    bool ReadOnly = true;
    QCheckBox* OnOff = nullptr;
    TVynGrid* Grid = nullptr;
    TfrmGridEdit* Editor = nullptr;
    QLabel* LoadError = nullptr;
    QRadioButton* BlackList = nullptr;
    QRadioButton* WhiteList = nullptr;
    /// The owner's rows of the engine's table, as loaded and refreshed.
    TVynViewPtr SourceView;
    std::unique_ptr<TParamsFilter> SourceFilter;
    /// The copy that the user edits.
    std::unique_ptr<TSynchroVynTable> TargetTable;
    /// The columns of the copy that the element's transaction doesn't carry.
    std::vector<TVynPointer<TVynColumn>> ReadOnlyCols;
    /// Of a black or white list: whether the owner had it when it was loaded, and what its switch shows on a reload.
    bool HasAccessList = false;
    bool HasAccessListTmp = false;
    bool LoadFailed = false;
    /// Numbers the loads, so that only the answer to the latest one counts.
    int LoadNumber = 0;
  };

  /// A transaction of the chain being sent, and the local row that it stores, if any.
  struct TSentRow {
    TLimitElem element;
    QString transaction;
    quintptr rowPtr = 0;
    std::uint32_t localRowID = TVynRecord::NoRowID;
  };

  /// The rows that the editor lets a list hold.
  static constexpr int RecordLimit = 500;

  static constexpr int Index(TLimitElem element) { return static_cast<int>(element); }
  static bool IsList(TLimitElem element) {
    return element == smaBoards || element == smaSecs || element == smaSecBoards;
  }
  static TLimitElem ElementAt(int index) { return static_cast<TLimitElem>(index); }
  TLimitControls& Controls(TLimitElem element) { return fControls[Index(element)]; }
  const TLimitControls& Controls(TLimitElem element) const { return fControls[Index(element)]; }

  // The owner and the general settings.
  void CreatePage(TLimitElem element, const QString& switchCaption);
  void CreateViews();
  void FreeViews();
  QString GetCurrentUserID() const;
  QString GetCurrentGroupID() const;
  QString GetCurrentUserGroup() const;
  QString GetFirmOfUser(const QString& user) const;
  const TVynRecord* CurrentFirmRow() const;
  const TVynRecord* CurrentUserRow() const;
  const TVynRecord* CurrentGroupRow() const;
  const TVynRecord* OwnerRow() const;
  void SetCurrentFirmID(const QString& firm);
  void SetCurrentUserID(const QString& user);
  void SetCurrentGroupID(const QString& group);
  void SetLimitOwner(TLimitOwner owner);
  void UpdateFirm();
  void UpdateLimits();
  void UpdateControls();
  void Changed(TLimitElem element);
  void UpdateImageIndex(TLimitElem element);
  QString LimitOwnerDisplayName() const;
  TModalResult EnsureChangesSaved();
  bool RevertChanges();
  void UserGroupsTableLoaded(const TKelmaJob& job);
  void ShowCurrentUserGroup();
  void AcceptFirmID(const TVynRecord* row, bool& accept) const;
  void AcceptUserID(const TVynRecord* row, bool& accept) const;
  void AcceptUserGroup(const TVynRecord* row, bool& accept) const;
  void OnlySMAUsersClick();
  void RestrictionOnClick();
  void NeTransRateLimitExit();
  void ApplyChanges();
  /// Whether a box holds what the user typed and the editor can't take, which nothing is sent with.
  bool RefusesInput() const;
  /// Shows the first such box and what it takes; false when there is none.
  bool PointAtRefusal();
  void RevertChangesClick();

  // The pages.
  void SetupTables(bool afterError);
  void SetupTable(TLimitElem element, bool afterError);
  void SetupColumns(TLimitElem element);
  void LimitTableLoaded(TLimitElem element, int loadNumber, bool afterError, const TKelmaJob& job);
  void UpdateControls(TLimitElem element);
  void UpdateRestrictionCount(TLimitElem element);
  bool CheckCanSuspend(TLimitElem element);
  bool UserGroupsAvailable(TLimitElem element) const;
  void GridEditUpsertRow(TLimitElem element, TVynRecord* row);
  void GridEditBeforeEditRow(TLimitElem element, TVynRecord* row);
  void AcceptLookup(const TVynView* view, const TVynRecord* row, bool& accept) const;
  void LimitsOnClick(TLimitElem element);
  void GridGetText(TVynGridColumn* column, TVynRecord* row, QString& text) const;
  bool HasActiveRecords(TLimitElem element) const;

  // The changes and their transactions.
  void SaveChanges();
  TVynParams CreateGeneralParams() const;
  std::vector<TVynParams> CreateChangeList(TLimitElem element) const;
  std::vector<TVynParams> CreateBWList(TLimitElem element) const;
  TVynParams CreateRecord(const TVynRecord* row) const;
  bool SameRecords(TLimitElem element, const TVynRecord* local, const TVynRecord* loaded) const;
  void CommonParams(TVynParams& params) const;

  TfrmTransElemId* frmFirmID = Add<TfrmTransElemId>("frmFirmID");
  QCheckBox* OnlySMAUsers = Add<QCheckBox>("OnlySMAUsers", "SMA users");
  QRadioButton* rbUsers = Add<QRadioButton>("rbUsers", "User:");
  TfrmTransElemId* frmUserID = Add<TfrmTransElemId>("frmUserID");
  QRadioButton* rbGroups = Add<QRadioButton>("rbGroups", "User group:");
  TVynLookupCombo* lcGroupID = Add<TVynLookupCombo>("lcGroupID");
  QCheckBox* RestrictionOn = Add<QCheckBox>("RestrictionOn", "Turn on restrictions");
  QLabel* TransRateLimit = Add<QLabel>("TransRateLimit", "Transaction rate limit:");
  TKelmaNumberEdit* neTransRateLimit = Add<TKelmaNumberEdit>("neTransRateLimit");
  QLabel* LimitList = Add<QLabel>("LimitList", "Limits:");
  QListWidget* lvLimits = Add<QListWidget>("lvLimits");
  QStackedWidget* pcLimits = Add<QStackedWidget>("pcLimits");
  QPushButton* btApply = AddButton("btApply", "Apply Changes");
  QPushButton* btRevert = AddButton("btRevert", "Revert Changes...");

  QString fCurrentFirmID;
  QString fCurrentUserID;
  QString fCurrentGroupID;
  int fChanging = 0;
  TLimitElems fChanges;
  std::array<TLimitControls, LimitElemCount> fControls;
  bool fSelecting = false;
  bool fInitFailed = false;
  bool fReadOnlyMode = false;
  int fLoadingCount = 0;
  std::unique_ptr<TParamsFilter> fTrdAccFilter;
  std::unique_ptr<TParamsFilter> fClientFilter;
  TLimitOwner fLimitOwner = loGroup;
  /// The captions of the available lists, in page order.
  std::vector<std::pair<QString, TLimitElem>> fLimitNames;
  int fDisplayCount = 0;
  bool fAdministrator = false;
  std::optional<TFirmsTable> fFirmsTable;
  std::optional<TUsersTable> fUsersTable;
  TVynViewPtr fSmaUsersView;
  TVynPointer<TVynTable> fUserGroupsTable;
  TVynViewPtr fGroupsView;
  std::vector<TSentRow> fSent;
};

}  // namespace salvent
