#include "libvandrel/text/Texts.h"

namespace vandrel {
namespace {

// Callers compare these texts, so their spelling stays, down to the Latin "i" and "c" in some Cyrillic words.
constexpr TLocalizationInfo Rows[] = {
    {"QEL_Error_0", "No errors", "Нет ошибок", "Немає помилок"},
    {"QEL_Error_1", "Error configuring connection", "Ошибка при настройке соединения", "Помилка при настроюваннi з'єднання"},
    {"QEL_Error_2", "Connection request rejected", "Запрос на соединение с сервером доступа отвергнут", "Запит на з'єднання iз сервером доступу вiдкинутий"},
    {"QEL_Error_3", "Error opening log-file", "Ошибка при открытии log-файла", "Помилка при вiдкриттi log-файлу"},
    {"QEL_Error_4", "Invalid connection handle", "Неверный номер соединения", "Невiрний номер з'єднання"},
    {"QEL_Error_5", "Connection is not established", "Соединение не установлено", "З'єднання не встановлене"},
    {"QEL_Error_6", "Write error", "Ошибка записи в соединение", "Помилка запису в з'єднання"},
    {"QEL_Error_7", "Read error", "Ошибка чтения из соединения", "Помилка читання iз з'єднання"},
    {"QEL_Error_8", "Trading System returned error condition", "Торговая система вернула код ошибки", "Торговельна система повернула код помилки"},
    {"QEL_Error_9", "Not enough memory", "Не достаточно памяти", "Не досить пам'ятi"},
    {"QEL_Error_10", "Compression/decompression error", "Ошибка компрессии/декомпрессии данных", "Помилка компресiї/декомпресiї даних"},
    {"QEL_Error_11", "Constructing refresh packet", "Идет сборка пакета запроса обновлений", "Iде складання пакета запиту вiдновлень"},
    {"QEL_Error_12", "Empty refresh packet", "Пустой пакет запроса обновлений", "Порожнiй пакет запиту вiдновлень"},
    {"QEL_Error_13", "Critical error", "Критическая ошибка", "Критична помилка"},
    {"QEL_Error_14", "Invalid table handle", "Неверный дескриптор таблицы", "Невiрний дескриптор таблицi"},
    {"QEL_Error_15", "Connection broken (timed out)", "Связь c сервером доступа нарушена (истек период ожидания ответа)", "Зв'язок c сервером доступу порушено (минув перiод очiкування вiдповiдi)"},
    {"QEL_Error_16", "Unknown error", "Неизвестная ошибка", "Невiдома помилка"},
    {"QEL_Error_17", "Invalid value passed as argument to VANDREL.DLL function", "В качестве аргумента функции библиотеки VANDREL.DLL передан недопустимый параметр", "Як аргумент функцiї бiблiотеки VANDREL.DLL переданий неприпустимий параметр"},
    {"QEL_Error_18", "Rejected by Trading System", "Транзакция отвергнута торговой системой", "Транзакцiя вiдкинута торговельною системою"},
    {"QEL_Error_19", "Trading System is temporarily unavailable", "Торговая система недоступна в настоящий момент", "Торговельна система недоступна в даний момент"},
    {"QEL_Error_20", "You are not logged into Trading System", "Вы не зарегистрировались в торговой системе", "Ви не зареєструвалися в торговельнiй системi"},
    {"QEL_Error_21", "You version of VANDREL.DLL client library is not supported", "Версия вашей библиотеки VANDREL.DLL не поддерживается сервером досупа", "Версiя вашої бiблiотеки VANDREL.DLL не пiдтримується сервером досупу"},
    {"QEL_Error_22", "Error 22", "Ошибка 22", "Помилка 22"},
    {"QEL_Error_23", "Error 23", "Ошибка 23", "Помилка 23"},
    {"QEL_Error_24", "Error 24", "Ошибка 24", "Помилка 24"},
    {"QEL_Error_25", "Error 25", "Ошибка 25", "Помилка 25"},
    {"QEL_Error_26", "Error 26", "Ошибка 26", "Помилка 26"},
    {"QEL_Error_27", "Error 27", "Ошибка 27", "Помилка 27"},
    {"QEL_Error_28", "Error 28", "Ошибка 28", "Помилка 28"},
    {"QEL_Error_29", "Error 29", "Ошибка 29", "Помилка 29"},
    {"QEL_Error_30", "Error registering on the server", "Ошибка регистрации в торговой системе", "Помилка реєстрацiї в торговельнiй системi"},
    {"QEL_Error_31", "Cannot handle request. Too slow connection", "Невозможно установить соединение с сервером доступа, связь постоянно рвется на этапе регистрации", "Неможливо встановити з'єднання iз сервером доступу, зв'язок постiйно рветься на етапi реєстрацiї"},
    {"QEL_Error_32", "Cryptoprovider error", "Криптографическая ошибка", "Криптографiчна помилка"},
    {"QEL_Error_33", "Another QEL*() function call is in progress", "Предыдущий вызов одной из функций библиотеки VANDREL.DLL еще не завершен", "Попереднiй виклик однiєї з функцiй бiблiотеки VANDREL.DLL ще не завершений"},
    {"QEL_Error_34", "Function is not supported", "Функция не реализована", "Функцiя не реалiзована"},
    {"QEL_Error_35", "Function interrupted by asynchronous QELDisconnect", "Функция прервана асинхронным вызовом QELDisconnect", "Функція перервана асинхронним викликом QELDisconnect"},
    {"QEL_Error_36", "Error loading interface from the trading system", "Ошибка при загрузке интерфейса торговой системы", "Помилка при завантаженні інтерфейсу торговельнiй системi"},
    {"vandrel_IOErrorRead", "Read operation timed out", "Истекло время ожидания чтения", "Минув час очікування читання"},
    {"vandrel_IOErrorWrite", "Write operation timed out", "Истекло время ожидания записи", "Минув час очікування запису"},
    {"vandrel_RefusedErr", "[901] Trading System is unavailable", "[901] Торговая система недоступна", "[901] Торговельна система недоступна"},
    {"vandrel_UnknownMedia", "[903] Unknown communication media", "[903] Неизвестный способ соединения", "[903] Невідомий спосіб з'єднання"},
    {"vandrel_BadParamsArg", "[904] Invalid pointer in Params argument [QELConnect]", "[904] Недопустимый указатель в аргументе Params [QELConnect]", "[904] Неприпустимий вказівник в аргументі Params [QELConnect]"},
    {"vandrel_NoCPAvailable", "[905] Unable to decrypt data - cryptoprovider not found", "[905] Невозможно расшифровать данные - криптопровайдер не найден", "[905] Неможливо розшифрувати дані - криптопровайдер не знайдено"},
    {"vandrel_LongParamsArg", "[906] Invalid string or pointer passed as function's argument", "[906] В качестве аргумента функции передана недопустимая строка или указатель", "[906] Як аргумент функції передано неприпустимий рядок або вказівник"},
    {"vandrel_BeforeInit", "[907] Error setting up secure channel with the server", "[907] Ошибка при установке защищенного канала с сервером", "[907] Помилка під час встановлення захищеного каналу із сервером"},
    {"vandrel_NoSecureConn", "[908] Unable to decrypt data - secure channel is not set up", "[908] Невозможно расшифровать данные - защищенный канал не установлен", "[908] Неможливо розшифрувати дані - захищений канал не встановлено"},
    {"vandrel_NoServerTime", "[909] Unable to get server time", "[909] Невозможно получить время сервера", "[909] Неможливо отримати час сервера"},
    {"vandrel_ConnectTimeout", "[910] Connection timedout", "[910] Истекло время ожидания соединения", "[910] Минув час очікування з'єднання"},
    {"vandrel_TooLongUserId", "[911] USERID length cannot exceed %d chars", "[911] Длина USERID не может превышать %d символов", "[911] Довжина USERID не може перевищувати %d символів"},
    {"vandrel_TooLongServerId", "[912] SERVER length cannot exceed %d chars", "[912] Длина SERVER не может превышать %d символов", "[912] Довжина SERVER не може перевищувати %d символів"},
    {"vandrel_BadServerReply", "[913] Bogus data received from server, it looks like this is not Viviva (msgtype=%d, msglen=%d, unclen=%d)", "[913] Сервер вернул данные неизвестного формата, вероятнее всего Вы пытаетесь подключиться не к ULMARBridge (msgtype=%d, msglen=%d, unclen=%d)", "[913] Сервер повернув данi невiдомого формату, найiмовiрнiше Ви намагаєтеся пiдключитися не до ULMARBridge (msgtype=%d, msglen=%d, unclen=%d)"},
    {"vandrel_NoServerAddress", "[914] No server IP specified", "[914] Не указан IP-адрес сервера", "[914] Не вказано IP-адресу сервера"},
    {"vandrel_BadReplyPacket", "[915] Server returned wrong or too big packet (msgtype=%d, msglen=%d, unclen=%d)", "[915] Сервер вернул неверный или слишком большой пакет (msgtype=%d, msglen=%d, unclen=%d)", "[915] Сервер повернув невірний або завеликий пакет (msgtype=%d, msglen=%d, unclen=%d)"},
    {"vandrel_NewServerRecon", "[916] Transaction execution result is unknown, because you have reconnected to another server", "[916] Результат выполнения транзакции неизвестен, так как Вы переподключились к другому серверу", "[916] Результат виконання транзакції невідомий, оскільки Ви перепідключилися до іншого сервера"},
    {"vandrel_SessionIdChanged", "[917] Unable to reconnect to backup server, because the trading session ID has changed", "[917] Невозможно переподключиться к резервному серверу, так как изменился идентификатор торговой сессии", "[917] Неможливо перепідключитися до резервного сервера, оскільки змінився ідентифікатор торговельної сесії"},
    {"vandrel_SigningNotFound", "[918] Digital signature cryptoprovider '%s' is not supported.", "[918] Криптопровайдер электронной подписи '%s' не поддерживается.", "[918] Криптопровайдер електронного підпису '%s' не підтримується."},
    {"vandrel_EncryptNotFound", "[919] Encryption cryptoprovider '%s' is not supported.", "[919] Криптопровайдер шифрования '%s' не поддерживается.", "[919] Криптопровайдер шифрування '%s' не підтримується."},
    {"vandrel_BadIfaceCount", "[036] Market description loaded must contain exactly one interface, not %d", "[036] Загруженное описание рынка должно содержать ровно один интерфейс, а не %d", "[036] Завантажений опис ринку має містити рівно один інтерфейс, а не %d"},
    {"vandrel_InvalidSeqNums", "[801] Invalid snapshot format", "[801] Неверный формат данных (snapshot)", "[801] Невірний формат даних (snapshot)"},
    {"vandrel_NoTableInSnap", "[802] Snapshot does not contain the table reqrested", "[802] Снепшот не содержит запрошенную таблицу", "[802] Снепшот не містить запитану таблицю"},
};

}  // namespace

std::span<const TLocalizationInfo> BuiltInTexts() {
  return Rows;
}

}  // namespace vandrel
