// src/ads/AdsRegister.h
#ifndef ADS_ADSREGISTER_H
#define ADS_ADSREGISTER_H

namespace ads {

// Makes TAdsConnection and TAdsQuery known to the form-data reader.
void RegisterComponents();

}  // namespace ads

#endif  // ADS_ADSREGISTER_H
