#pragma once

#include <vector>

#include "engine/jobs/KelmaJob.h"

namespace salvent {

/// Limits the session to the boards of a comma-separated list.
struct TKelmaSelectBoardsJob final : TKelmaJob {
  explicit TKelmaSelectBoardsJob(const QString& boards) : TKelmaJob(kjtSelectBoards) { ParamString = boards; }
};

/// Closes the library's handle of the opening in `UserRef`.
struct TKelmaCloseTableJob final : TKelmaJob {
  TKelmaCloseTableJob(int tableHandle, TTableHandle opening, bool preservePosition)
      : TKelmaJob(kjtCloseTable), TableHandle(tableHandle), PreservePosition(preservePosition) {
    UserRef = opening;
  }

  const int TableHandle;
  const bool PreservePosition;  ///< The opening stays, to be loaded again.
};

struct TRefreshInfo {
  bool operator==(const TRefreshInfo&) const = default;

  int Handle;  ///< The library's.
  int Ref;     ///< The opening's id, by which the reply names the table.
};

/// Asks for the changes of several open tables at once.
struct TKelmaRefreshJob final : TKelmaJob {
  TKelmaRefreshJob(int systemIndex, std::uint32_t lastOpenTableJob)
      : TKelmaJob(kjtRefresh), LastOpenTableJob(lastOpenTableJob) {
    SystemIndex = systemIndex;
  }

  const std::uint32_t LastOpenTableJob;  ///< The last partial load that the job's maker knew of.
  std::vector<TRefreshInfo> Packet;
};

/// Reads a range of one of the server's files. Each chunk of it comes back as a job of its own.
struct TKelmaExtDataJob final : TKelmaJob {
  TKelmaExtDataJob(const QString& dataSetID, const QString& fileID, std::uint32_t offset, std::uint32_t size)
      : TKelmaJob(kjtExtData), DataSetID(dataSetID), FileID(fileID), Offset(offset), Size(size) {}

  const QString DataSetID;
  const QString FileID;
  const std::uint32_t Offset;
  const std::uint32_t Size;  ///< Of all that is still to read.
};

/// A TQELConnCertificate that owns its texts. Times are seconds since 1970-01-01 00:00 UTC.
struct TKelmaCertificate {
  struct TParty {
    QString Subject;
    QString OrganizationName;
    QString Surname;
    QString Description;
  };

  static TKelmaCertificate From(const TQELConnCertificate& source);

  TParty Owner;
  TParty Issuer;
  std::int64_t ValidFrom = 0;
  std::int64_t ValidTo = 0;
  std::int64_t PrivateValidFrom = 0;
  std::int64_t PrivateValidTo = 0;
  int CertType = QEL_CERT_NONE;
  bool CertExpired = false;
  bool CertRevoked = false;
  QByteArray CertEncoded;
};

/// Brings the certificates of the two ends of the connection.
struct TKelmaCertInfoJob final : TKelmaJob {
  TKelmaCertInfoJob() : TKelmaJob(kjtCertInfo) {}

  TKelmaCertificate MyCert;
  TKelmaCertificate ServerCert;
};

}  // namespace salvent
