// src/ads/AdsConnection.cpp
#include "ads/AdsConnection.h"

#include <algorithm>

#include "ads/AdsErrors.h"
#include "ads/AdsQuery.h"
#include "ads/os/win32_file_system.h"

namespace ads {

namespace {

// A connect path naming a data dictionary instead of a folder of free tables.
bool NamesDataDictionary(const std::string& path) {
  // Upper-casing first makes the test ignore a-z case, so "practice.add" is recognised as well as
  // "PRACTICE.ADD".
  return vcl::AsciiUpper(path).find(".ADD") != std::string::npos;
}

}  // namespace

TAdsConnection::TAdsConnection(vcl::TComponent* owner) : vcl::TComponent(owner) {}

TAdsConnection::~TAdsConnection() {
  try {
    // Closing first lets the bound queries drop their results while the database still exists. The
    // catch is needed because an exception must not leave a destructor.
    SetIsConnected(false);
  } catch (...) {
    // The engine holds nothing that a failed close could leave behind.
  }
  // Queries may outlive the connection. With the pointer cleared, their destructors skip Detach
  // instead of calling into a destroyed object.
  for (TAdsQuery* query : queries_) query->connection_ = nullptr;
}

void TAdsConnection::SetConnectPath(const std::string& path) {
  if (IsConnected()) {
    throw AdsConnectionError("Cannot change the connect path of " + Name() + " while connected.");
  }
  connect_path_ = path;
}

void TAdsConnection::SetIsConnected(bool connected) {
  if (connected) {
    Connect();
    return;
  }
  if (!IsConnected()) return;
  // The loop runs over a copy of the list, so a query that detaches while it closes cannot
  // invalidate the iteration. The queries must close before database_ goes, since their results
  // came from it.
  for (TAdsQuery* query : std::vector<TAdsQuery*>(queries_)) query->ConnectionClosing();
  database_.reset();
}

void TAdsConnection::Connect() {
  // TAdsQuery::OpenConnection calls this before each open or script, so an open connection has to
  // be a quiet no-op.
  if (IsConnected()) return;
  if (connect_path_.empty()) {
    throw AdsConnectionError("Must specify connection string before getting a server connection.");
  }
  if (NamesDataDictionary(connect_path_)) {
    throw EADSDatabaseError("The connect path " + connect_path_ +
                            " names a data dictionary; only folders of free tables can be opened.");
  }
  // The database is built in a local and moved into database_ only after the engine accepts the
  // folder. IsConnected tests database_ for null, so a failed attempt leaves the connection closed
  // and its path still changeable.
  auto database = std::make_unique<adt::Database>(adt::Win32FileSystem(), connect_path_);
  adt::Status status = database->Connect();
  if (!status.ok()) throw EADSDatabaseError(status.message());
  database_ = std::move(database);
}

adt::Database& TAdsConnection::Database() {
  if (!database_) throw AdsConnectionError(Name() + " is not connected.");
  return *database_;
}

// Adding a query that is already listed changes nothing, so one Detach is enough to remove it.
void TAdsConnection::Attach(TAdsQuery* query) {
  if (std::find(queries_.begin(), queries_.end(), query) == queries_.end()) queries_.push_back(query);
}

void TAdsConnection::Detach(TAdsQuery* query) {
  queries_.erase(std::remove(queries_.begin(), queries_.end(), query), queries_.end());
}

// Property names match without regard to case. A known name with a value of the wrong kind falls
// through to the base class, just as an unknown name does.
bool TAdsConnection::SetProperty(const std::string& name, const vcl::TPropertyValue& value) {
  using Kind = vcl::TPropertyValue::Kind;
  if (vcl::SameText(name, "ConnectPath") && value.kind == Kind::kString) {
    SetConnectPath(value.text);
  } else if (vcl::SameText(name, "IsConnected")) {
    // The form data may store an open connection; it opens only when a query needs it.
    if (value.AsBoolean()) throw vcl::EReadError(Name() + ": a stored open connection is not supported");
  } else if (vcl::SameText(name, "AdsServerTypes") && value.kind == Kind::kSet) {
    server_types_ = value.items;
  } else if (vcl::SameText(name, "LoginPrompt")) {
    login_prompt_ = value.AsBoolean();
  } else if (vcl::SameText(name, "Compression") && value.kind == Kind::kIdent) {
    compression_ = value.text;
  } else {
    return vcl::TComponent::SetProperty(name, value);
  }
  return true;
}

}  // namespace ads
