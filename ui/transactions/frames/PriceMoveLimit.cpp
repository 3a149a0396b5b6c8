#include "ui/transactions/frames/PriceMoveLimit.h"

#include "engine/UlmarManager.h"
#include "engine/jobs/MessageJobs.h"
#include "platform/Clock.h"
#include "store/VynData.h"

namespace salvent {
namespace {

constexpr char TableName[] = "PRICEMOVELIMIT";
/// The open-repo flag as the engine takes it, by whether the repo is open.
constexpr char OpenRepoFlags[] = " Y";

std::uint32_t Ticks() {
  return static_cast<std::uint32_t>(TickCount());
}

}  // namespace

void TPriceMoveLimit::Query(const Variant& secBoard, const Variant& secCode, const Variant& settleCode,
                            const Variant& discount, const Variant& repoTerm, const Variant& openRepo,
                            const Variant& benchmark, TKelmaJobDoneEvent onDone, std::int64_t tag) {
  const std::array<Variant, 7> query{secBoard, secCode, settleCode, discount, repoTerm, openRepo, benchmark};
  if (query == fQuery && Ticks() - fLastQueryTime <= RepeatInterval) return;
  fQuery = query;
  const bool open = VarToStr(openRepo).toUpper() == "Y";
  const TVynParams params{{"SECBOARD", secBoard},     {"SECCODE", secCode},
                          {"SETTLECODE", settleCode}, {"DISCOUNT", discount},
                          {"REPOTERM", repoTerm},     {"ISOPENREPO", QString(OpenRepoFlags[open ? 1 : 0])},
                          {"BENCHMARK", benchmark}};
  TUlmarManager::Instance()->LoadTable(TableName, params, true, std::move(onDone), tltInfoRequest, tag);
  fLastQueryTime = Ticks();
}

void TPriceMoveLimit::Get(const TKelmaLoadTableJob* job) {
  Upper = Null;
  Lower = Null;
  const TVynParams* params = job && job->Success ? job->Params() : nullptr;
  TVynTable* table = params ? TUlmarManager::Instance()->Store().Tables().Find(TableName) : nullptr;
  if (!table) return;
  const TVynView& view = *table->GetDefaultView();
  const int row = view.Find({params->Get("SECBOARD"), params->Get("SECCODE")}, "SECBOARD,SECCODE");
  if (row < 0) return;
  const TVynRecord* limits = view.Records()[row];
  Lower = limits->GetDataN("LOWERLIMIT");
  Upper = limits->GetDataN("UPPERLIMIT");
}

}  // namespace salvent
