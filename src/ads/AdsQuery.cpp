// src/ads/AdsQuery.cpp
#include "ads/AdsQuery.h"

#include <windows.h>

#include "ads/AdsConnection.h"
#include "ads/AdsErrors.h"

namespace ads {

namespace {

// The local date and time in the engine's terms.
adt::Clock LocalClock() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  // Julian Day Number of a Gregorian date (Fliegel and Van Flandern).
  int a = (14 - now.wMonth) / 12;
  // The year is counted from March, which puts the leap day at the end of it. January and February
  // therefore belong to the year before (a is 1), and m runs from 0 for March to 11 for February.
  int y = now.wYear + 4800 - a;
  int m = now.wMonth + 12 * a - 3;
  adt::Clock clock;
  // For 1 January 2000, a is 1, y is 6799 and m is 10, so the sum is 1 + 306 + 2481635 + 1699 - 67
  // + 16 - 32045 = 2451545.
  clock.julian_day = now.wDay + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
  // Milliseconds since local midnight, at most 86,399,999, which fits in 32 bits.
  clock.milliseconds = ((now.wHour * 60u + now.wMinute) * 60u + now.wSecond) * 1000u + now.wMilliseconds;
  return clock;
}

}  // namespace

TAdsQuery::TAdsQuery(vcl::TComponent* owner) : vcl::TDataSet(owner) {}

TAdsQuery::~TAdsQuery() {
  try {
    Close();
  } catch (...) {
  }
  // The pointer is null here if the connection was destroyed first, because its destructor clears
  // it.
  if (connection_) connection_->Detach(this);
}

// The old binding is dropped at once, but the new name is not looked up until the next open or
// ExecSQL. The named component may therefore be created later, as can happen while form data is
// read.
void TAdsQuery::SetDatabaseName(const std::string& name) {
  Close();
  if (connection_) connection_->Detach(this);
  connection_ = nullptr;
  database_name_ = name;
}

std::string TAdsQuery::SQLText() const {
  std::string text;
  for (int i = 0; i < sql_.Count(); ++i) {
    if (i) text += "\r\n";
    text += sql_[i];
  }
  return text;
}

// The connection is looked up once among the owner's components and then kept until the name
// changes or the connection is destroyed. Attaching is what lets the connection close this query
// later.
TAdsConnection& TAdsQuery::OpenConnection() {
  if (!connection_) {
    TAdsConnection* found = nullptr;
    if (Owner()) found = dynamic_cast<TAdsConnection*>(Owner()->FindComponent(database_name_));
    if (!found) throw EADSDatabaseError(Name() + ": no connection named '" + database_name_ + "'");
    connection_ = found;
    connection_->Attach(this);
  }
  connection_->Connect();
  return *connection_;
}

void TAdsQuery::InternalOpen() {
  adt::Database& database = OpenConnection().Database();
  std::unique_ptr<adt::ResultSet> result;
  adt::Status status = database.Query(SQLText(), &result);
  if (!status.ok()) throw EADSDatabaseError(Name() + ": " + status.message());
  // The result is stored only after the engine has succeeded, so a failed open leaves result_ as
  // it was.
  result_ = std::move(result);
}

void TAdsQuery::InternalClose() { result_.reset(); }

void TAdsQuery::ExecSQL() {
  // Lookup and connection errors pass through the same handler as engine errors, so callers see
  // one exception type and one prefix. For a query named updtTables an engine failure reads "ERROR
  // IN SCRIPT: updtTables: " and then the engine's text.
  try {
    adt::Database& database = OpenConnection().Database();
    adt::Status status = database.Execute(SQLText(), LocalClock());
    if (!status.ok()) throw EADSDatabaseError(Name() + ": " + status.message());
  } catch (const vcl::Exception& error) {
    throw vcl::EDatabaseError("ERROR IN SCRIPT: " + error.Message());
  }
}

int TAdsQuery::RowCount() const { return result_ ? static_cast<int>(result_->RowCount()) : 0; }

std::vector<std::string> TAdsQuery::ColumnNames() const {
  std::vector<std::string> names;
  if (result_) {
    for (size_t i = 0; i < result_->ColumnCount(); ++i) names.push_back(result_->ColumnName(i));
  }
  return names;
}

// An empty optional stands for a NULL value and also for a closed query. With a result present,
// row and column must lie within its counts, as they are passed on without a check here.
std::optional<std::string> TAdsQuery::Value(int row, int column) const {
  if (!result_) return std::nullopt;
  return result_->Text(static_cast<size_t>(row), static_cast<size_t>(column));
}

bool TAdsQuery::SetProperty(const std::string& name, const vcl::TPropertyValue& value) {
  using Kind = vcl::TPropertyValue::Kind;
  if (vcl::SameText(name, "DatabaseName") && value.kind == Kind::kString) {
    SetDatabaseName(value.text);
  } else if (vcl::SameText(name, "SQL.Strings") && value.kind == Kind::kStrings) {
    sql_.Assign(value.items);
  } else if (vcl::SameText(name, "StoreActive")) {
    value.AsBoolean();  // a designer setting: the form data stores no open state
  } else if (vcl::SameText(name, "Active")) {
    if (value.AsBoolean()) throw vcl::EReadError(Name() + ": a stored open query is not supported");
  } else {
    return vcl::TDataSet::SetProperty(name, value);
  }
  return true;
}

}  // namespace ads
