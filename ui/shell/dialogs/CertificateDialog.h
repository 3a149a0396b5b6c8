#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>

#include "engine/jobs/ServiceJobs.h"
#include "libvandrel/common/vandrel.h"
#include "ui/controls/basic/FileDialogs.h"
#include "ui/framework/forms/BaseDialog.h"

namespace salvent {

class TQelClient;

/// The server's and the workstation's certificates of one connection, with the export of either.
class TdlgCertificateInfo : public TdlgBase {
  Q_OBJECT

public:
  /// Reads the session's statistics, which throws when they can't be had, and asks for the certificates.
  TdlgCertificateInfo(QObject* owner, TQelClient& client);

  /// The one that the selected tab shows.
  const TKelmaCertificate& CurrentCert() const;
  bool Executing() const { return fExecuting; }

protected:
  bool CloseQuery() override;

private:
  struct TPartyEdits {
    QLineEdit* Firm;
    QLineEdit* Name;
    QLineEdit* Descr;
    QLineEdit* Subject;
  };

  void OnCertInfo(TKelmaJob& job);
  void ShowCertificate(const TKelmaCertificate& cert);
  void ExportClick();
  QLineEdit* AddEdit(const QString& name);
  TLayoutItem PartyLayout(const TPartyEdits& edits);

  QTabBar* Certs = Add<QTabBar>("Certs");
  QLabel* imgStatus = Add<QLabel>("imgStatus");
  QLabel* CertStatus = Add<QLabel>("CertStatus", "Loading info...");
  QGroupBox* OwnerInfo = Add<QGroupBox>("OwnerInfo", "Owner info");
  QGroupBox* IssuerInfo = Add<QGroupBox>("IssuerInfo", "Certificate issued by");
  QLabel* lbOrganization = Add<QLabel>("lbOrganization", "Organization:");
  QLabel* lbName = Add<QLabel>("lbName", "Name:");
  QLabel* lbDescription = Add<QLabel>("lbDescription", "Description:");
  QLabel* lbSubject = Add<QLabel>("lbSubject", "Subject:");
  QLabel* lbIssuerOrganization = Add<QLabel>("lbIssuerOrganization", "Organization:");
  QLabel* lbIssuerName = Add<QLabel>("lbIssuerName", "Name:");
  QLabel* lbIssuerDescription = Add<QLabel>("lbIssuerDescription", "Description:");
  QLabel* lbIssuerSubject = Add<QLabel>("lbIssuerSubject", "Subject:");
  TPartyEdits Owner{AddEdit("edOwnerFirm"), AddEdit("edOwnerName"), AddEdit("edOwnerDescr"), AddEdit("edOwnerSubject")};
  TPartyEdits Issuer{AddEdit("edIssuerFirm"), AddEdit("edIssuerName"), AddEdit("edIssuerDescr"),
                     AddEdit("edIssuerSubject")};
  QLabel* KeyValid = Add<QLabel>("KeyValid", "Private key is valid from");
  QLabel* lblKeyValidFrom = Add<QLabel>("lblKeyValidFrom");
  QLabel* KeyValidTo = Add<QLabel>("KeyValidTo", "to");
  QLabel* lblKeyValidTo = Add<QLabel>("lblKeyValidTo");
  QLabel* CertValid = Add<QLabel>("CertValid", "Certificate is valid from");
  QLabel* lblValidFrom = Add<QLabel>("lblValidFrom");
  QLabel* CertValidTo = Add<QLabel>("CertValidTo", "to");
  QLabel* lblValidTo = Add<QLabel>("lblValidTo");
  QPushButton* btnSave = AddButton("btnSave", "Export...");
  QPushButton* btnClose = AddButton("btnClose", "Close", mrCancel);
  TKelmaSaveDialog* SaveDlg = Add<TKelmaSaveDialog>("SaveDlg");

  TQelClient& fTradeEngine;
  TQELConnStats fConnStats{};
  TKelmaCertificate fClientCert;
  TKelmaCertificate fServerCert;
  bool fExecuting = false;
};

/// Shows the certificates of the session's connection modally. Throws when its statistics can't be read.
void ShowCertificates(TQelClient& client);

}  // namespace salvent
