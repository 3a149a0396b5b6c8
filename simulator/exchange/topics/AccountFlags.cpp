#include <vector>

#include "simulator/exchange/Market.h"
#include "simulator/exchange/topics/Topics.h"

namespace simulator {
namespace {

/// What the exchange says of a flag that it sets to Y and to N, of the row that the first field of its key names.
struct FlagAnswers {
  Phrase set;
  Phrase cleared;
};

/// Sets a flag of a row of a table, which the request's key names: a manager sets a row of his firm or of one that it
/// clears for, unless the flag is the operators' alone; `foreign` refuses another firm's.
Market::Handler SetFlag(const char* table, std::vector<const char*> key, const char* flag, FlagAnswers answers,
                        bool operators, Phrase foreign = "Only the clearing system may do this"_said) {
  return [table, key, flag, answers, operators, foreign](Market& market, const Call& call) {
    if (operators && !call.ByOperator()) Refuse(Code::NotAllowed, "Only the clearing system may do this"_said);
    CheckManager(call);
    std::vector<Value> values;
    for (const char* field : key) values.push_back(call[field]);
    Row* row = market[table].Find(values);
    if (!row) Refuse(Code::BadParameter, "Unknown {1} row"_said(table));
    if (!call.ByOperator() && !market.ActsFor(call.user, (*row)["FIRMID"])) Refuse(Code::NotAllowed, foreign);
    if (call[flag] != "Y" && call[flag] != "N") Refuse(Code::BadParameter, "{1} must be Y or N"_said(flag));
    row->Set({{flag, call[flag]}});
    return Answer(Code::Done, (call[flag] == "Y" ? answers.set : answers.cleared)(values.front()));
  };
}

}  // namespace

void InstallAccountFlags(Market& market) {
  const Phrase settlementAccount = "The settlement account is another firm's"_said;
  market.Handle("SET_RM_CALC_PERCENT", SetFlag("BANKACC", {"BANKACCID"}, "CALC_PERCENT",
                                               {"Percent risk calculated for settlement account '{1}'"_said,
                                                "Percent risk no longer calculated for settlement account '{1}'"_said},
                                               false, settlementAccount));
  market.Handle("OPR_SET_FIRM_FULLCOVERED", SetFlag("FIRMS", {"FIRMID"}, "FULLCOVEREDFLAG",
                                                    {"Trading without full pre-funding prohibited for firm {1}"_said,
                                                     "Trading without full pre-funding allowed for firm {1}"_said},
                                                    true));
  market.Handle("SET_BANKACC_FULLCOVERED",
                SetFlag("BANKACC", {"BANKACCID"}, "FULLCOVEREDBUY",
                        {"Trading without full pre-funding prohibited for settlement account '{1}'"_said,
                         "Trading without full pre-funding allowed for settlement account '{1}'"_said},
                        false, settlementAccount));
  market.Handle("SET_TRDACC_FULLCOVERED", SetFlag("TRDACC", {"TRDACCID", "FIRMID"}, "FULLCOVEREDSELL",
                                                  {"Short selling prohibited for trading account '{1}'"_said,
                                                   "Short selling allowed for trading account '{1}'"_said},
                                                  false, "The account is another firm's"_said));
}

}  // namespace simulator
