#include "store/criteria/RecordParams.h"

#include "platform/CodePages.h"
#include "store/VynData.h"

namespace salvent {
namespace {

/// What a criterion's references come to for one record.
struct TResolution {
  /// Whether any of its values names a column of the record.
  bool RefersToColumn = false;
  /// Nothing when the criterion is to be dropped.
  std::optional<Variant> Value;
};

bool IsEmptyValue(const Variant& value, const TVynColumn& column, bool ignoreZeroes) {
  if (value.IsNull() || (column.IsLookupKey() && value.ToString().isEmpty())) return true;
  return ignoreZeroes && VynNumericTypes.Has(column.DataType()) && column.Attributes().Has(caZeroEmpty) && value == 0;
}

/// The other key of a master table with two records, or nothing when the key is neither of them.
/// Any other column has no opposite and keeps its value.
std::optional<Variant> Opposite(const Variant& key, const TVynColumn& column) {
  TVynTable* master = column.IsLookupKey() ? column.MasterTable() : nullptr;
  if (!master || master->Records().Count() != 2) return key;
  const TVynView* view = master->GetDefaultView();
  const int row = view->Find({key});
  if (row < 0) return std::nullopt;
  return view->Records()[row ^ 1]->GetDataC(column.MasterField());
}

TResolution Resolve(const TVynParam& param, const TVynRecord& row, bool ignoreZeroes) {
  TResolution resolution;
  for (int i = 0; i < GetParamValueCount(param); ++i) {
    const std::optional<TParamReference> reference = IsReference(GetParamValue(param, i));
    const TVynColumn* column = reference ? row.Table()->Columns().Find(reference->Name) : nullptr;
    if (!column) continue;

    resolution.RefersToColumn = true;
    const Variant value = GetVynVariant(&row, column, true);
    if (!IsEmptyValue(value, *column, ignoreZeroes) || param.Options().Has(poStoreNull)) {
      resolution.Value = reference->Inverted ? Opposite(value, *column) : value;
      break;
    }
    if (!param.Options().Has(poSkipNull)) break;
  }
  return resolution;
}

void PutResolved(TVynParams& target, const TVynParam& source, const Variant& value) {
  TVynParam& param = target.Put(source.Name(), value);
  param.SetVisible(source.Visible());
  param.SetAlias(source.Alias());
  param.SetOptions(source.Options());
  param.SetRelation(source.Relation());
  param.SetAddon(source.Addon());
}

/// The criterion of `source` that the first of the references names.
const TVynParam* FindReferred(const TVynParam& param, const TVynParams& source) {
  for (int i = 0; i < GetParamValueCount(param); ++i) {
    const std::optional<TParamReference> reference = IsReference(GetParamValue(param, i));
    if (const TVynParam* referred = reference ? source.Find(reference->Name) : nullptr) return referred;
  }
  return nullptr;
}

}  // namespace

std::optional<TParamReference> IsReference(const Variant& value) {
  const QString text = value.IsString() ? value.ToString() : QString();
  if (!text.startsWith(u'%') || text.startsWith(u"%%")) return std::nullopt;
  const bool inverted = text.startsWith(u"%!");
  return TParamReference{text.sliced(inverted ? 2 : 1), inverted};
}

void SetVynChar(TVynRecord* row, const TVynColumn* column, QChar value) {
  if (!row || column->DataType() != dtChar) return;
  const char byte = UnicodeToAnsi(value);
  row->SetDataP(column, {&byte, 1});
}

Variant GetVynVariant(const TVynRecord* row, const TVynColumn* column, bool allowArrays) {
  if (!row) return Null;
  Variant value = row->GetDataC(column);
  if (const auto exportable = value.ToObject<IVynExportable>()) value = exportable->ExportValue();
  if (allowArrays || !value.IsArray()) return value;
  return value.Items().empty() ? Null : value.Items().front();
}

void MergeParams(TVynParams& target, const TVynParams& source) {
  for (TVynParam& param : target) {
    if (const TVynParam* referred = param.Enabled() ? FindReferred(param, source) : nullptr) {
      param.SetValue(referred->Value());
    }
  }
}

void FillParamsFromRecord(TVynParams& params, const TVynRecord* row, bool ignoreZeroes) {
  if (!row) return;
  params.Batch([&] {
    for (int i = params.Count() - 1; i >= 0; --i) {
      if (!params[i].Enabled()) continue;
      const TResolution resolution = Resolve(params[i], *row, ignoreZeroes);
      if (resolution.Value) {
        params[i].SetValue(*resolution.Value);
      } else if (resolution.RefersToColumn) {
        params.Delete(i);
      }
    }
  });
}

void FillParamsFromRecord(TVynParams& target, const TVynParams& source, const TVynRecord* row, bool ignoreZeroes) {
  if (!row) return;
  target.Batch([&] {
    for (TVynParam& param : target) param.SetEnabled(false);
    for (int i = source.Count() - 1; i >= 0; --i) {
      if (!source[i].Enabled()) continue;
      const TResolution resolution = Resolve(source[i], *row, ignoreZeroes);
      if (resolution.Value) {
        PutResolved(target, source[i], *resolution.Value);
      } else if (!resolution.RefersToColumn) {
        target.Need(source[i].Name()).Assign(source[i]);
      }
    }
    for (int i = target.Count() - 1; i >= 0; --i) {
      if (!target[i].Enabled()) target.Delete(i);
    }
  });
}

void RecordToParams(const TVynRecord* source, TVynParams& target, bool visibleOnly, bool ignoreNulls) {
  if (!source) return;
  target.Batch([&] {
    target.Clear();
    for (const TVynColumn* column : source->Table()->Columns()) {
      if (column->IsReference() || (visibleOnly && !column->Visible())) continue;
      if (!ignoreNulls || !source->GetIsNullC(column)) target.Put(column->Name(), source->GetDataC(column));
    }
  });
}

void ParamsToRecord(const TVynParams& source, TVynRecord* target, bool visibleOnly) {
  if (!target) return;
  for (const TVynParam& param : source) {
    if (!param.Enabled() || (visibleOnly && !param.Visible())) continue;
    if (const TVynColumn* column = target->Table()->Columns().Find(param.Name()))
      target->SetDataC(column, param.Value());
  }
}

}  // namespace salvent
