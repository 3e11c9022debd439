// src/ads/AdsQuery.h
// The query component: an SQL text run on the connection component that DatabaseName names.
#ifndef ADS_ADSQUERY_H
#define ADS_ADSQUERY_H

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/engine/database.h"
#include "vcl/Classes.h"
#include "vcl/DB.h"

namespace ads {

class TAdsConnection;

class TAdsQuery : public vcl::TDataSet {
 public:
  explicit TAdsQuery(vcl::TComponent* owner);
  ~TAdsQuery() override;

  // The name of the connection component on the same owner, compared without regard to case.
  const std::string& DatabaseName() const { return database_name_; }
  void SetDatabaseName(const std::string& name);

  vcl::TStringList& SQL() { return sql_; }
  // The lines of SQL joined by line breaks, as the engine is given them.
  std::string SQLText() const;

  // Runs the whole SQL text as one script on the connection, connecting it first when it is
  // closed. Raises EDatabaseError "ERROR IN SCRIPT: " followed by the message of the error that
  // stopped the script.
  void ExecSQL();

  bool SetProperty(const std::string& name, const vcl::TPropertyValue& value) override;

 protected:
  void InternalOpen() override;
  void InternalClose() override;
  int RowCount() const override;
  std::vector<std::string> ColumnNames() const override;
  std::optional<std::string> Value(int row, int column) const override;

 private:
  friend class TAdsConnection;
  // The bound connection, connected. Raises when there is none or it cannot connect.
  TAdsConnection& OpenConnection();
  void ConnectionClosing() { Close(); }

  std::string database_name_;
  vcl::TStringList sql_;
  TAdsConnection* connection_ = nullptr;
  std::unique_ptr<adt::ResultSet> result_;
};

}  // namespace ads

#endif  // ADS_ADSQUERY_H
