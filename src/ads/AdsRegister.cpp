// src/ads/AdsRegister.cpp
#include "ads/AdsRegister.h"

#include "ads/AdsConnection.h"
#include "ads/AdsQuery.h"
#include "vcl/Forms.h"  // windows.h first: it renames RegisterClass for every user alike

namespace ads {

void RegisterComponents() {
  vcl::RegisterComponentClass<TAdsConnection>("TAdsConnection");
  vcl::RegisterComponentClass<TAdsQuery>("TAdsQuery");
}

}  // namespace ads
