#include "ui/shell/dialogs/CertificateDialog.h"

#include <QSaveFile>

#include "engine/session/QelClient.h"
#include "engine/session/TransactionResult.h"
#include "foundation/translation/Texts.h"
#include "foundation/utils/Utils.h"
#include "platform/DateTime.h"
#include "platform/Exceptions.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/shell/dialogs/ConnectionInfoFrame.h"
#include "ui/toolkit/forms/Application.h"

namespace salvent {
namespace {

constexpr TText StrCertType{"sStrCertType", "Certificate type"};
constexpr TText StrCertRevoked{"sStrCertRevoked", "Certificate revoked"};
constexpr TText StrCertOutdate{"sStrCertOutdate", "Certificate or private key is out of date"};
constexpr TText StrCertValid{"sStrCertValid", "Certificate and private key are valid"};
constexpr TText StrCertNoCert{"sStrCertNoCert", "Encryption and digital signature turned off, certificate unavailable"};
constexpr TText StrCertError{"sStrCertError",
                             "ERROR: Encryption and digital signature turn on, but certificate unavailable"};
constexpr TText StrCertValidata{"sStrCertValidata", "Validata"};
constexpr TText StrCertOpenSSL{"sStrCertOpenSSL", "OpenSSL"};
constexpr TText StrCertUnknown{"sStrCertUnknown", "unknown"};
constexpr TText CertificatesCaption{"CertificatesCaption", "Certificates: %s"};
constexpr TText ServerTab{"CertificateInfo", "ServerTab", "Server Certificate"};
constexpr TText WorkstationTab{"CertificateInfo", "WorkstationTab", "Workstation Certificate"};

constexpr int IconSize = 32;

QString CertTypeText(int type) {
  switch (type) {
    case QEL_CERT_VALIDATA: return StrCertValidata();
    case QEL_CERT_OPENSSL: return StrCertOpenSSL();
    case QEL_CERT_PFTS: return "PFTS";
    case QEL_CERT_RSA: return "RSA";
    case QEL_CERT_TUMAR: return "TUMAR";
    default: return StrCertUnknown();
  }
}

/// The date of a moment given in seconds since 1970 at Greenwich.
QString UtcDate(std::int64_t seconds) {
  return DateToStr(ToDateTime(QDateTime(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).date(), QTime())));
}

}  // namespace

TdlgCertificateInfo::TdlgCertificateInfo(QObject* owner, TQelClient& client) : TdlgBase(owner), fTradeEngine(client) {
  SetPosition(TFormPosition::ScreenCenter);
  Certs->addTab(ServerTab());
  Certs->addTab(WorkstationTab());
  Certs->setObjectName("Certs");
  imgStatus->setFixedSize(IconSize, IconSize);
  CertStatus->setWordWrap(true);
  SaveDlg->Title = "Save Certificate";
  SaveDlg->Filter = "Certificate files (*.cer)|*.cer";
  SaveDlg->DefaultExt = "cer";
  SetDefaultButton(btnClose);
  SetCancelButton(btnClose);

  InstallLayout(OwnerInfo, PartyLayout(Owner), FormMargin);
  InstallLayout(IssuerInfo, PartyLayout(Issuer), FormMargin);
  SetLayout(Column{Certs, Row{Aligned(imgStatus, Qt::AlignTop), Grow(MinWidth(CertStatus, 56))}, OwnerInfo, IssuerInfo,
                   Grid{{KeyValid, lblKeyValidFrom, KeyValidTo, lblKeyValidTo, Stretch()},
                        {CertValid, lblValidFrom, CertValidTo, lblValidTo, Stretch()}},
                   Buttons{btnSave, Stretch(), btnClose}});

  On(Certs, &QTabBar::currentChanged, [this] { ShowCertificate(CurrentCert()); });
  WhenClicked(btnSave, &TdlgCertificateInfo::ExportClick);

  client.GetConnectionStats(fConnStats, true);
  SetCaption(CertificatesCaption(ServerNameOf(fConnStats)));
  fExecuting = true;
  btnSave->setEnabled(false);
  Certs->setEnabled(false);
  // The job keeps the certificates; the completion is dropped when the dialog is gone.
  client.GetConnectionCerts({this, &TdlgCertificateInfo::OnCertInfo});
}

QLineEdit* TdlgCertificateInfo::AddEdit(const QString& name) {
  auto* edit = Add<QLineEdit>(name);
  edit->setReadOnly(true);
  return edit;
}

TLayoutItem TdlgCertificateInfo::PartyLayout(const TPartyEdits& edits) {
  const bool owner = &edits == &Owner;
  return Column{Field(owner ? lbOrganization : lbIssuerOrganization, Grow(edits.Firm)),
                Field(owner ? lbName : lbIssuerName, Grow(edits.Name)),
                Field(owner ? lbDescription : lbIssuerDescription, Grow(edits.Descr)),
                Field(owner ? lbSubject : lbIssuerSubject, Grow(edits.Subject))};
}

const TKelmaCertificate& TdlgCertificateInfo::CurrentCert() const {
  return Certs->currentIndex() == 1 ? fClientCert : fServerCert;
}

void TdlgCertificateInfo::OnCertInfo(TKelmaJob& job) {
  fExecuting = false;
  Certs->setEnabled(true);
  if (!job.Success) {
    ShowTransactionResult(this, job, {});
    SetModalResult(mrCancel);
    return;
  }
  const auto& certificates = job.As<TKelmaCertInfoJob>();
  fClientCert = certificates.MyCert;
  fServerCert = certificates.ServerCert;
  ShowCertificate(CurrentCert());
}

void TdlgCertificateInfo::ShowCertificate(const TKelmaCertificate& cert) {
  if (fExecuting) return;
  const bool present = cert.CertType != QEL_CERT_NONE;
  for (QWidget* control :
       std::initializer_list<QWidget*>{OwnerInfo, IssuerInfo, KeyValid, KeyValidTo, CertValid, CertValidTo,
                                       lblKeyValidFrom, lblKeyValidTo, lblValidFrom, lblValidTo}) {
    control->setEnabled(present);
  }
  const auto fill = [](const TPartyEdits& edits, const TKelmaCertificate::TParty* party) {
    edits.Firm->setText(party ? party->OrganizationName : QString());
    edits.Name->setText(party ? party->Surname : QString());
    edits.Descr->setText(party ? party->Description : QString());
    edits.Subject->setText(party ? party->Subject : QString());
    // A long text is read from its start.
    for (QLineEdit* edit : {edits.Firm, edits.Name, edits.Descr, edits.Subject}) edit->setCursorPosition(0);
  };

  if (present) {
    QString status;
    if (cert.CertRevoked) status = StrCertRevoked();
    if (cert.CertExpired) status += (status.isEmpty() ? QString() : QString(", ")) + StrCertOutdate();
    const bool valid = status.isEmpty();
    if (valid) status = StrCertValid();
    CertStatus->setText(Format("%s: %s\r\n%s", StrCertType(), CertTypeText(cert.CertType), status));
    imgStatus->setPixmap(TaskDialogIcon(valid ? mtInformation : mtError).pixmap(IconSize, IconSize));
    fill(Owner, &cert.Owner);
    fill(Issuer, &cert.Issuer);
    lblValidFrom->setText(UtcDate(cert.ValidFrom));
    lblValidTo->setText(UtcDate(cert.ValidTo));
    lblKeyValidFrom->setText(UtcDate(cert.PrivateValidFrom));
    lblKeyValidTo->setText(UtcDate(cert.PrivateValidTo));
  } else {
    const bool protectedChannel = fConnStats.Properties & (QEL_PROP_ENCRYPTED | QEL_PROP_SIGNED);
    CertStatus->setText(protectedChannel ? StrCertError() : StrCertNoCert());
    imgStatus->setPixmap(TaskDialogIcon(protectedChannel ? mtError : mtWarning).pixmap(IconSize, IconSize));
    fill(Owner, nullptr);
    fill(Issuer, nullptr);
    for (QLabel* date : {lblValidFrom, lblValidTo, lblKeyValidFrom, lblKeyValidTo}) date->clear();
  }
  btnSave->setEnabled(!cert.CertEncoded.isEmpty());
}

void TdlgCertificateInfo::ExportClick() {
  const QByteArray encoded = CurrentCert().CertEncoded;
  SaveDlg->PopupParent = this;
  if (!SaveDlg->Execute()) return;
  QSaveFile file(SaveDlg->FileName);
  if (!file.open(QIODevice::WriteOnly) || file.write(encoded) != encoded.size() || !file.commit())
    throw EFCreateError(Format("Cannot create file \"%s\". %s", SaveDlg->FileName, file.errorString()));
}

bool TdlgCertificateInfo::CloseQuery() {
  if (!fExecuting) return true;
  if (fTradeEngine.JobQueue().InterruptJob(kjtCertInfo, this, true) > 0) return true;
  return fTradeEngine.State() != kcsConnected || IsTerminating();
}

void ShowCertificates(TQelClient& client) {
  const TOwned<TdlgCertificateInfo> dialog(Create<TdlgCertificateInfo>(MainForm(), client));
  dialog->ShowModal();
}

}  // namespace salvent
