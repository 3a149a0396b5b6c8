#include "tests/ui/desktop/support/FakeShell.h"

#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "store/VynData.h"
#include "store/criteria/RecordParams.h"
#include "tests/ui/toolkit/support/ProcessState.h"
#include "ui/controls/render/RenderHost.h"
#include "ui/desktop/modules/Broadcasts.h"
#include "ui/toolkit/forms/Application.h"

namespace salvent {
namespace {

template <class Observer, class Notify>
void NotifyAll(const TMDIManager& desktop, Notify notify) {
  for (const auto& child : desktop.Children()) {
    if (auto* observer = dynamic_cast<Observer*>(child.data())) notify(*observer);
  }
  for (const auto& form : Forms()) {
    if (auto* observer = dynamic_cast<Observer*>(form.data())) notify(*observer);
  }
}

}  // namespace

void WatchShellServices() {
  test::ProcessState::Watch("the shell services",
                            [] { return test::Installed(HasShellServices() ? &ShellServices() : nullptr); });
  test::ProcessState::Watch("the host of the renderers", [] { return test::Installed(RenderHost()); });
}

FakeShell::FakeShell(TVynStore* store, TUlmarManager* manager)
    : TActionList(static_cast<TComponentOwner&>(*this)), Store(store), Manager(manager) {
  WatchShellServices();
  InstallShellServices(this);
  Firm.SetName("FIRMID");
  Firm.SetEnabled(false);
  TKelmaColorsCollection& colors = fEntryScheme.Styles().Items();
  colors.Add({.name = "Buy", .back = 0xFFD3F1D3});
  colors.Add({.name = "Sell", .back = 0xFFF9CCCC});
  colors.Add({.name = "Info", .fore = 0xFFA9A9A9});

  auto* area = Add<QWidget>("Desktop");
  area->setFixedSize(1000, 700);
  SheetsToolbar->setFixedHeight(28);
  SetLayout(Column{SheetsToolbar, area}, 0);
  fDesktop = std::make_unique<TMDIManager>(*this, area, SheetsToolbar);
  fDesktop->Attach(&fRelations);
  fDesktop->Empty();

  Command("GoToWindow", {.caption = "Go To Window..."}, [this] { fDesktop->ShowWindowList(); });
  Command("CopyWindow", {.caption = "New Window"}, [this] { fDesktop->CopyChild(); });
}

FakeShell::~FakeShell() {
  InstallShellServices(nullptr);
}

void FakeShell::FormCreate() {
  TfmBase::FormCreate();
  fBus->Broadcast(TFormCreateBroadcast(*this));
}

void FakeShell::BeforeDestruction() {
  fDesktop->Clear();
  FreeFormsOwnedBy(this);
  fBus.reset();
  TfmBase::BeforeDestruction();
}

TfrBaseChild* FakeShell::OpenWindow(TVynContextAction* action) {
  action->Execute();
  return ChildByFrame(fDesktop->GetActiveFrame(false));
}

TUlmarManager& FakeShell::UlmarManager() {
  if (!Manager) throw EInvalidOperation("The fake shell was given no session manager");
  return *Manager;
}

const TKelmaIface* FakeShell::TradingInterface() {
  return Iface || !Manager ? Iface : IShellServices::TradingInterface();
}

void FakeShell::MergeContext(IVynContext& context) {
  TVynParams& params = context.GetParams();
  for (int index = params.Count() - 1; index >= 0; --index) {
    const QString value = VarToStr(GetParamValue(params[index], 0));
    if (const TVynParam* global = value.startsWith("%%") ? GlobalParams.Find(value.mid(2)) : nullptr) {
      params[index].SetValue(global->Value());
    } else if (value.startsWith(u'%') && fDesktop->Status() != mdiLoading) {
      params.Delete(index);
    }
  }
}

TVynRecord* FakeShell::FindSecurity(TVynRecord* row) const {
  TVynParams params;
  RecordToParams(row, params);
  return FindSecurity(params);
}

TVynRecord* FakeShell::FindSecurity(const TVynParams& params) const {
  const TVynTable* securities = Store ? Store->Tables().Find("SECURITIES") : nullptr;
  return securities ? securities->Records().Find({params.Get("SECBOARD"), params.Get("SECCODE")}) : nullptr;
}

QChar FakeShell::GetSecInstrType(const TVynRecord* security) const {
  return security ? security->AsChar("INSTRTYPE", u'?') : u'?';
}

TModalResult FakeShell::ShowDialog(const TClassDescriptor* dialogClass, const TVynParams& params, TDialogMode mode,
                                   const QString&) {
  Dialogs.push_back({dialogClass ? dialogClass->Name() : QString(), params, mode});
  return mrCancel;
}

void FakeShell::ExecuteNoUI(const QString& transaction, const TVynParams& params, const TKelmaJobDoneEvent& onDone,
                            std::int64_t) {
  Sent.push_back({.name = transaction, .params = params, .onDone = onDone});
}

void FakeShell::GetOrderPackets(TOrderPacketManager& manager) {
  if (OnGetOrderPackets) OnGetOrderPackets(manager);
}

void FakeShell::SendBCMessage(const TVynParams* params) {
  Dialogs.push_back({"TdlgSendMessage", params ? *params : TVynParams()});
}

void FakeShell::NotifyValueSetsChanged(TValueSetTypes types) {
  NotifyAll<IValueSetObserver>(
      *fDesktop, [&](auto& observer) { observer.ValueSetsChanged(Settings().Profile().UseValueSets, types); });
}

void FakeShell::NotifySettingsChanged() {
  NotifyAll<ISettingsObserver>(*fDesktop, [](auto& observer) { observer.SettingsChanged(); });
  fBus->Broadcast(irSettingsChanged);
}

bool FakeShell::ContextActionUpdate(TVynContextAction& action, const TActionEnabledEvent& enabled) {
  const bool enable = action.isVisible() && (enabled ? enabled(action) : std::nullopt).value_or(Online);
  if (enable && (action.OnUpdate || action.Activator())) return false;
  action.setEnabled(enable);
  return true;
}

void FakeShell::Prepare(const PVynContext& context) {
  IVynDisplay* display = fDesktop->Status() == mdiRegular ? GetActiveDisplay() : nullptr;
  if (display) display->FillParams(context->GetParams());
  MergeContext(*context);
}

void FakeShell::Execute(const PVynContext& context) {
  if (const auto* execute = dynamic_cast<IVynExecuteContext*>(context.get())) {
    std::vector<Request>& log = execute->GetOptions().Has(eoDialog) ? Dialogs : Sent;
    log.push_back({execute->GetTransaction(), context->GetParams(), dmEnter, execute->GetOnExecuted()});
  } else if (const TChildClass* factory = TfrBaseChild::GetChildFactory("Table")) {
    TfrBaseChild* child = fDesktop->AppendChild(&factory->GetChildClass(context->GetSource()), context);
    if (child) child->Display();
  }
}

IVynDisplay* FakeShell::GetActiveDisplay() const {
  return dynamic_cast<IVynDisplay*>(ChildByFrame(fDesktop->GetActiveFrame(false)));
}

}  // namespace salvent
