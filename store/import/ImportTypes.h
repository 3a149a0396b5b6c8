#pragma once

#include <vector>

#include "platform/Exceptions.h"
#include "platform/FlagSet.h"
#include "platform/Variant.h"
#include "store/VynFwd.h"

namespace salvent {

enum class TVynImportMode {
  imNormal,
  imVerboose,  ///< Messages also name the file.
  imSilent,    ///< No message and no error at all.
};
using enum TVynImportMode;

enum class TVynImportOption {
  ioRaiseErrors,         ///< An error of the whole file is thrown as EImportFileError instead of being shown.
  ioWrongTab,            ///< The error for an unknown column hints at a file of another kind.
  ioIgnoreWrongColumns,  ///< Unknown columns are skipped.
  ioIgnoreWrongContent,  ///< Bad records are dropped without asking.
};
using enum TVynImportOption;
using TVynImportOptions = FlagSet<TVynImportOption>;

enum class TVynImportResult { irFailed, irPartial, irSuccess };
using enum TVynImportResult;

// clang-format off
struct EImportFileError : Exception { using Exception::Exception; };
struct EImportLineError : Exception { using Exception::Exception; };
struct EImportColumnError : Exception { using Exception::Exception; };
// clang-format on

/// An item of the file's header. Its column is null when the item is ignored.
struct TImportColumn {
  QString Id;
  TVynColumn* Column = nullptr;
};
using TImportColumns = std::vector<TImportColumn>;

/// The caller's part in an import. An error thrown for a record rejects that record.
class IVynTextImporter {
public:
  virtual ~IVynTextImporter() = default;

  virtual void BeforeLoading(const TImportColumns& /*columns*/) {}
  /// Before a value of a known column is examined: may change it, or keep it from being stored.
  virtual void ValueRead(const TVynColumn* /*column*/, Variant& /*value*/, bool& /*accept*/) {}
  /// Whether this key column may stay null when its value is empty.
  virtual bool NullsAllowed(const TVynColumn* /*column*/) { return false; }
  /// Called by an importer that knows the engine, once it has found the row's security.
  virtual void CheckSecurity(TVynRecord* /*row*/) {}
  /// The record is complete and about to be added.
  virtual void RecordLoaded(TVynRecord* /*row*/) {}
  /// Of the options only ioRaiseErrors is passed on. `readCount` is -1 when the header wasn't accepted.
  virtual void LoadingFinished(TVynImportMode /*mode*/, TVynImportOptions /*options*/, TVynImportResult /*result*/,
                               int /*readCount*/, int /*loadCount*/) {}
};

}  // namespace salvent
