#include <charconv>
#include <cstdio>
#include <random>
#include <sqlite3.h>

#include "bench/support/Timing.h"
#include "tests/engine/support/TestInterface.h"

// Decodes one large reply into its keyed store table, and has plain code put the same reply into SQLite.
namespace bench {
namespace {

using namespace salvent;

constexpr int kRows = 100'000;
constexpr int kSecurities = 20;
constexpr int kPriceDecimals = 4;
constexpr int kRounds = 7;

constexpr char kFields[] =
    "ORDERNO int 12 key, ORDERTIME time 6, STATUS char 1, SECBOARD char 4, SECCODE char 12 code, BUYSELL char 1, "
    "PRICE float 9, QUANTITY int 10, HIDDEN int 10, BALANCE int 10, VALUE fixed 16.2, MKTLIMIT char 1, "
    "SETTLECODE char 12, SETTLEDATE date 8, USERID char 12, FIRMID char 12, ACCOUNT char 12, CLIENTCODE char 12, "
    "BROKERREF char 20, WITHDRAWTIME time 6";

QString SecurityCode(int index) {
  return QString("SEC%1_TOM").arg(index);
}

QByteArray MakeReply() {
  std::mt19937 random(1);
  const auto below = [&](int limit) { return static_cast<int>(random() % limit); };
  std::vector<TestRow> rows;
  for (int row = 0; row < kRows; ++row) {
    const int lots = 1 + below(500);
    const int time = (10 + row / 12'000) * 10'000 + row / 200 % 60 * 100 + row / 4 % 50;
    rows.emplace_back(qPrintable(QString::asprintf(
        "%012d%06d%cDVNQ%-12s%c%09d%010d%010d%010d%016dL%-12s20240229USER%08dFIRM%08dACC%09dCL%-10dref %-16d%06d",
        1'000'000 + row, time, "OMW"[below(3)], qPrintable(SecurityCode(below(kSecurities))), "BS"[below(2)],
        900'000 + below(50'000), lots, below(10), below(lots), lots * 92'500, "T1", below(50), below(5), below(20),
        below(1000), row, time)));
  }
  return TableReply(rows);
}

/// An in-memory database with the same table, filled in one transaction through one prepared statement.
class SqlitePeer {
public:
  explicit SqlitePeer(const TKelmaFields& fields) : fields_(fields) {
    QStringList columns;
    for (const TKelmaField* field : fields) {
      columns << field->Name + (field->Type == ftChar ? " TEXT" : field->Type == ftFloat ? " REAL" : " INTEGER");
    }
    columns[0] += " PRIMARY KEY";
    sqlite3_open(":memory:", &database_);
    Run("CREATE TABLE T (" + columns.join(u',') + ")");
    sqlite3_prepare_v2(database_,
                       qPrintable("INSERT INTO T VALUES (" + QStringList(columns.size(), "?").join(u',') + ")"), -1,
                       &insert_, nullptr);
  }
  ~SqlitePeer() {
    sqlite3_finalize(insert_);
    sqlite3_close(database_);
  }
  Q_DISABLE_COPY_MOVE(SqlitePeer)

  void Load(const QByteArray& reply) {
    constexpr int kTableHeader = 8;
    constexpr int kRowHeader = 5;
    Run("BEGIN");
    for (const char* next = reply.begin() + kTableHeader; next != reply.end();) {
      next += kRowHeader;
      for (int place = 1; const TKelmaField* field : fields_) {
        Bind(place++, field->Type, {next, static_cast<std::size_t>(field->Size)});
        next += field->Size;
      }
      sqlite3_step(insert_);
      sqlite3_reset(insert_);
    }
    Run("COMMIT");
  }

  int Count() const { return sqlite3_total_changes(database_); }

private:
  void Run(const QString& sql) { sqlite3_exec(database_, qPrintable(sql), nullptr, nullptr, nullptr); }

  void Bind(int place, TTEFieldType type, std::string_view text) {
    if (type == ftChar) {
      sqlite3_bind_text(insert_, place, text.data(), static_cast<int>(text.find_last_not_of(' ') + 1), SQLITE_STATIC);
      return;
    }
    std::int64_t number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    if (type == ftFloat) {
      sqlite3_bind_double(insert_, place, static_cast<double>(number) / Factors[kPriceDecimals]);
    } else {
      sqlite3_bind_int64(insert_, place, number);
    }
  }

  const TKelmaFields& fields_;
  sqlite3* database_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
};

int Run() {
  const QByteArray reply = MakeReply();
  // Both decode in each round, so that a disturbance of the machine meets both.
  std::vector<double> ours;
  std::vector<double> ratios;
  for (int round = 0; round < kRounds; ++round) {
    TestInterface iface(TestStructure().Table("ORDERS", kFields));
    for (int index = 0; index < kSecurities; ++index) {
      iface.Securities.Add(TKelmaSecurity::Of("DVNQ", SecurityCode(index)), {.Decimals = kPriceDecimals});
    }
    SqlitePeer peer(iface->OrdersTable->Output);
    ours.push_back(Seconds([&] { iface.Parse("ORDERS", reply); }));
    ratios.push_back(Seconds([&] { peer.Load(reply); }) / ours.back());
    if (iface.Table("ORDERS")->Records().Count() != kRows || peer.Count() != kRows) return 1;
  }
  std::printf("engine.decode.rows_per_second %.0f\n", kRows / Median(ours));
  std::printf("engine.decode.vs_sqlite %.2f\n", Median(ratios));
  return 0;
}

}  // namespace
}  // namespace bench

int main() {
  return bench::Run();
}
