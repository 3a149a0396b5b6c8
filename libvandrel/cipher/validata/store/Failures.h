#pragma once

#include "libvandrel/cipher/validata/ValidataError.h"
#include "libvandrel/cipher/validata/binding/VcertRecords.h"
#include "libvandrel/common/Format.h"
#include "libvandrel/common/Win1251.h"

namespace vandrel {

/// An error that the layer over the Validata library finds by itself. The text is a format in UTF-8.
struct TValidataFailure {
  uint32_t Code;
  const char* Text;

  template <class... TArgs>
  [[noreturn]] void Raise(std::string_view sourceName, const TArgs&... args) const {
    throw EValidataError(Format(FromUtf8(Text), args...), Code, sourceName);
  }
};

inline constexpr TValidataFailure rsCertWOKeyId{
    1, "В сертификате не определен ни идентификатор ключа, ни издатель и серийный номер"};
inline constexpr TValidataFailure rsBadRemoteSession{2, "Указан недопустимый алиас '%s' сессии криптосервера"};
inline constexpr TValidataFailure rsCertWOEncoded{3, "В сертификате не определено его представление в DER-кодировке"};
inline constexpr TValidataFailure rsNoReceivers{4, "Не заданы получатели зашифрованных данных"};
inline constexpr TValidataFailure rsNoReceiver{4, "Не задан получатель зашифрованных данных"};
inline constexpr TValidataFailure rsMaxCpServerNum{5, "Число криптосерверов не может превышать %d"};
inline constexpr TValidataFailure rsBadSessCert{6, "Указан неверный сертификат сессии криптосервера"};
inline constexpr TValidataFailure rsDupCtxFailed{vcert::StatusGeneric, "Ошибка создания копии контекста"};

}  // namespace vandrel
