#include "store/types/VynValues.h"

#include "platform/Checked.h"
#include "platform/CodePages.h"
#include "store/model/VynErrors.h"

namespace salvent {
namespace {

using TObjectHolder = const std::shared_ptr<IInterface>*;

template <class T>
TVynValueBuffer Pack(TVynDataType type, const T& value) {
  return {type, {&value, sizeof value}};
}

TVynValueBuffer PackText(TVynDataType type, const auto& text) {
  return {type, {text.constData(), static_cast<int>(text.size())}};
}

/// Converts the value for a type of fixed size and hands it to `pack`; nothing for another type.
template <class Result>
std::optional<Result> ConvertNumber(TVynDataType type, const Variant& value, const auto& pack) {
  switch (type) {
    case dtBoolean: return pack(value.ToBool());
    case dtShort:
    case dtByte: return pack(static_cast<std::uint8_t>(value.ToInt()));
    case dtSmall:
    case dtWord: return pack(static_cast<std::uint16_t>(value.ToInt()));
    case dtInteger: return pack(value.ToInt());
    case dtCardinal: return pack(static_cast<std::uint32_t>(value.ToInt64()));
    case dtInt64:
    case dtUInt64: return pack(value.ToInt64());
    case dtDouble: return pack(value.ToDouble());
    case dtCurrency: return pack(value.ToCurrency());
    case dtDateTime: return pack(value.ToDateTime());
    case dtDate: return pack(CheckedAdd(VynDateDelta, Trunc(value.ToDateTime())));
    case dtTime: return pack(ToQTime(value.ToDateTime()).msecsSinceStartOfDay());
    case dtFixed: return pack(value.ToFixed());
    default: return std::nullopt;
  }
}

TVynValueBuffer Convert(TVynDataType type, const Variant& value) {
  const auto packed =
      ConvertNumber<TVynValueBuffer>(type, value, [=](const auto& number) { return Pack(type, number); });
  if (packed) return *packed;
  switch (type) {
    case dtChar:
    case dtAnsiString:
    case dtMemoString: return PackText(type, value.ToAnsi());
    case dtWideString: return PackText(type, value.ToString());
    case dtCustomData: {
      if (value.Type() != varUnknown) break;
      const auto object = value.ToObject();
      return object ? Pack(type, &object) : TVynValueBuffer();
    }
    default: break;
  }
  VynError("DataTypeUnsupported");
}

}  // namespace

TVynValueBuffer::TVynValueBuffer(TVynDataType type, TVynRawValue value) : fLength(value.Length), fIsNull(!value) {
  if (value && type == dtCustomData) {
    fObject = std::make_shared<const std::shared_ptr<IInterface>>(BufferToIntf(value));
    const TObjectHolder holder = fObject.get();
    fBytes.append(reinterpret_cast<const char*>(&holder), sizeof holder);
  } else if (value) {
    const QByteArrayView bytes = value.Bytes(type);
    fBytes.append(bytes.data(), bytes.size());
  }
}

Variant BufferToVar(TVynDataType type, TVynRawValue value) {
  if (!value) return Null;
  switch (type) {
    case dtBoolean: return value.As<std::uint8_t>() != 0;
    case dtShort: return value.As<std::int8_t>();
    case dtSmall: return value.As<std::int16_t>();
    case dtInteger: return value.As<std::int32_t>();
    case dtInt64:
    case dtUInt64: return value.As<std::int64_t>();
    case dtByte: return value.As<std::uint8_t>();
    case dtWord: return value.As<std::uint16_t>();
    case dtCardinal: return value.As<std::uint32_t>();
    case dtChar: return value.Ansi().startsWith('\0') ? QString() : FromAnsi(value.Ansi());
    case dtAnsiString:
    case dtMemoString: return FromAnsi(value.Ansi());
    case dtWideString: return Variant::OleStr(value.Wide().toString());
    case dtDouble: return value.As<double>();
    case dtCurrency: return value.As<Currency>();
    case dtDateTime: return Variant::Date(value.As<double>());
    case dtDate: return Variant::Date(static_cast<double>(value.As<std::int32_t>()) - VynDateDelta);
    case dtTime: return Variant::Date(static_cast<double>(value.As<std::int32_t>() % MSecsPerDay) / MSecsPerDay);
    case dtFixed: return value.As<TFixed>();
    case dtCustomData: return Variant::Object(BufferToIntf(value));
    default: VynError("DataTypeUnsupported");
  }
}

TVynValueBuffer VarToBuffer(TVynDataType type, const Variant& value) {
  if (!VarAssigned(value)) return {};
  try {
    return Convert(type, value);
  } catch (const Exception&) {
    throw EVynConvertError(GetMessageText("CannotConvertValue"));
  }
}

std::optional<TVynNumber> VarToNumber(TVynDataType type, const Variant& value) {
  if (!VarAssigned(value)) return std::nullopt;
  try {
    return ConvertNumber<TVynNumber>(type, value, [](const auto& number) {
      static_assert(sizeof number <= sizeof(TVynNumber::Bytes));
      TVynNumber result{.Length = sizeof number};
      std::memcpy(result.Bytes.data(), &number, sizeof number);
      return result;
    });
  } catch (const Exception&) {
    throw EVynConvertError(GetMessageText("CannotConvertValue"));
  }
}

std::shared_ptr<IInterface> BufferToIntf(TVynRawValue value) {
  const TObjectHolder holder = value ? value.As<TObjectHolder>() : nullptr;
  return holder ? *holder : nullptr;
}

void IntfToBuffer(void* slot, std::shared_ptr<IInterface> object) {
  const auto former = TVynRawValue{slot}.As<TObjectHolder>();
  const TObjectHolder holder = object ? new std::shared_ptr(std::move(object)) : nullptr;
  std::memcpy(slot, &holder, sizeof holder);
  delete former;
}

}  // namespace salvent
