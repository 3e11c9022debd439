// src/vcl/StdReg.cpp
// The layer's own classes in the class registry of the form-data reader.
#include "vcl/ActnList.h"
#include "vcl/ComCtrls.h"
#include "vcl/DB.h"
#include "vcl/DBGrids.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/FormData.h"
#include "vcl/StdCtrls.h"

namespace vcl {

// Ties class names in form text to C++ classes, so that the reader can create a component from a
// line such as "object Inner: TButton". The registration has to run before form text naming these
// classes is read, and each string must match the spelling used there.
void RegisterStandardClasses() {
  RegisterComponentClass<TButton>("TButton");
  RegisterComponentClass<TCheckBox>("TCheckBox");
  RegisterComponentClass<TLabel>("TLabel");
  RegisterComponentClass<TPanel>("TPanel");
  RegisterComponentClass<TRichEdit>("TRichEdit");
  RegisterComponentClass<TDBGrid>("TDBGrid");
  RegisterComponentClass<TDataSource>("TDataSource");
  RegisterComponentClass<TOpenDialog>("TOpenDialog");
  RegisterComponentClass<TActionManager>("TActionManager");
  RegisterComponentClass<TFileRun>("TFileRun");
}

}  // namespace vcl
