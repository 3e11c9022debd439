// src/ads/AdsConnection.h
// The connection component: a folder of free tables that the queries bound to it work on.
#ifndef ADS_ADSCONNECTION_H
#define ADS_ADSCONNECTION_H

#include <memory>
#include <string>
#include <vector>

#include "ads/engine/database.h"
#include "vcl/Classes.h"

namespace ads {

class TAdsQuery;

class TAdsConnection : public vcl::TComponent {
 public:
  explicit TAdsConnection(vcl::TComponent* owner);
  ~TAdsConnection() override;

  const std::string& ConnectPath() const { return connect_path_; }
  // REQUIRES: the connection is closed; an open connection raises AdsConnectionError.
  void SetConnectPath(const std::string& path);

  bool IsConnected() const { return database_ != nullptr; }
  // false closes every query bound to the connection, then the connection; nothing when it is
  // closed already. true connects (see Connect).
  void SetIsConnected(bool connected);

  // Opens the connection on ConnectPath when it is closed. An empty path raises
  // AdsConnectionError; a path the engine cannot open raises EADSDatabaseError with its text.
  void Connect();
  // The engine's view of the open connection. REQUIRES: IsConnected().
  adt::Database& Database();

  const std::vector<std::string>& AdsServerTypes() const { return server_types_; }
  bool LoginPrompt() const { return login_prompt_; }

  bool SetProperty(const std::string& name, const vcl::TPropertyValue& value) override;

 private:
  friend class TAdsQuery;
  void Attach(TAdsQuery* query);
  void Detach(TAdsQuery* query);

  std::string connect_path_;
  std::vector<std::string> server_types_;
  bool login_prompt_ = true;
  std::string compression_ = "ccAdsCompressionNotSet";
  std::unique_ptr<adt::Database> database_;
  std::vector<TAdsQuery*> queries_;
};

}  // namespace ads

#endif  // ADS_ADSCONNECTION_H
