// src/app/Parvello.cpp
// The program's entry routine: the application object, the two windows, the message loop.
#include <windows.h>

#include <exception>
#include <string>

#include "ads/AdsRegister.h"
#include "forms/Unit1.h"
#include "forms/frmChoosePracticefrm.h"
#include "vcl/Forms.h"

namespace {

// The run-time's own box for an exception that escaped start-up.
void ShowApplicationError(const char* class_name, const std::string& message) {
  char module[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, module, MAX_PATH);
  std::string name(module, length);
  name = name.substr(name.find_last_of("\\/") + 1);
  std::string text = "Exception " + std::string(class_name) + " in module " + name + ".\r\n" + message;
  MessageBoxA(nullptr, text.c_str(), "Application Error", MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

}  // namespace

int Parvello() {
  try {
    ads::RegisterComponents();
    vcl::Application->Initialize();
    vcl::Application->CreateForm(Form1);
    vcl::Application->CreateForm(frmChoosePractice);
    vcl::Application->Run();
  } catch (const vcl::Exception& error) {
    ShowApplicationError(error.ClassName(), error.Message());
    return 1;
  } catch (const std::exception& error) {
    ShowApplicationError("Exception", error.what());
    return 1;
  }
  vcl::Application->Finalize();
  return 0;
}

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return Parvello(); }
