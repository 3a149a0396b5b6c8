#pragma once

namespace salvent {

class IMessageObserver;
class TKelmaEnumType;
class TKelmaField;
class TKelmaFields;
class TKelmaIface;
class TKelmaMessage;
class TSecurityAttributeList;
class TVynParam;
class TVynParams;
struct TKelmaLookup;
struct TSecurityAttributes;

}  // namespace salvent
