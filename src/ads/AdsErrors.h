// src/ads/AdsErrors.h
// The errors of the database components.
#ifndef ADS_ADSERRORS_H
#define ADS_ADSERRORS_H

#include "vcl/SysUtils.h"

namespace ads {

// A setting of the connection that does not allow it to connect.
VCL_EXCEPTION_CLASS(AdsConnectionError, vcl::EDatabaseError);
// A failure of the table engine; raised by a query, its message starts with the query's name.
VCL_EXCEPTION_CLASS(EADSDatabaseError, vcl::EDatabaseError);
// A failure while a connection is closed.
VCL_EXCEPTION_CLASS(AdsError, vcl::EDatabaseError);

}  // namespace ads

#endif  // ADS_ADSERRORS_H
