// Tests of the form-data reader: the text syntax and the components it makes.
#include "vcl/FormData.h"

#include <gtest/gtest.h>

#include "vcl/ActnList.h"
#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace vcl {
namespace {

using Kind = TPropertyValue::Kind;

// Properties are checked by their position in the text, so a property added in the middle shifts
// the indexes after it. The quoted pieces, character codes and the + across the line end make one
// Caption value, "It's \r\ntwo lines".
TEST(ParseFormData, ReadsEveryKindOfValue) {
  TFormDataObject form = ParseFormData(
      "object Form1: TForm1\n"
      "  Left = -12\n"
      "  Color = $00FF\n"
      "  Caption = 'It''s '#13#10'two' +\n"
      "    ' lines'\n"
      "  Empty = ''\n"
      "  BorderStyle = bsToolWindow\n"
      "  Font.Style = [fsBold, fsItalic]\n"
      "  NoStyle = []\n"
      "  Lines.Strings = (\n"
      "    'MWADD.ADI'\n"
      "    ''\n"
      "    'a' +\n"
      "    'b')\n"
      "  BrowseDlg.Title = 'Run'\n"
      "end\n");
  EXPECT_EQ("Form1", form.name);
  EXPECT_EQ("TForm1", form.class_name);
  ASSERT_EQ(9u, form.properties.size());
  const auto& p = form.properties;
  EXPECT_EQ(Kind::kInteger, p[0].value.kind);
  EXPECT_EQ(-12, p[0].value.integer);
  // $00FF is read as hex, which gives 255.
  EXPECT_EQ(255, p[1].value.integer);
  EXPECT_EQ(Kind::kString, p[2].value.kind);
  EXPECT_EQ("It's \r\ntwo lines", p[2].value.text);
  EXPECT_EQ("", p[3].value.text);
  EXPECT_EQ(Kind::kIdent, p[4].value.kind);
  EXPECT_EQ("bsToolWindow", p[4].value.text);
  EXPECT_EQ("Font.Style", p[5].name);
  EXPECT_EQ((std::vector<std::string>{"fsBold", "fsItalic"}), p[5].value.items);
  EXPECT_EQ(Kind::kSet, p[6].value.kind);
  EXPECT_TRUE(p[6].value.items.empty());
  EXPECT_EQ("Lines.Strings", p[7].name);
  // Four quoted pieces give three items: the empty string keeps its place, and 'a' + 'b' joins
  // into "ab".
  EXPECT_EQ((std::vector<std::string>{"MWADD.ADI", "", "ab"}), p[7].value.items);
  EXPECT_EQ("BrowseDlg.Title", p[8].name);
  EXPECT_EQ("Run", p[8].value.text);
  EXPECT_EQ(15, p[8].line);
}

// The text ends right after the last "end" without a line break, so this also covers input that
// stops at the closing word. FileRun1 must land under ActionManager1 and not beside it.
TEST(ParseFormData, ReadsNestedObjects) {
  TFormDataObject form = ParseFormData(
      "object F: TF\n"
      "  object ActionManager1: TActionManager\n"
      "    object FileRun1: TFileRun\n"
      "      Operation = 'open'\n"
      "    end\n"
      "  end\n"
      "  object Button1: TButton\n"
      "  end\n"
      "end");
  ASSERT_EQ(2u, form.children.size());
  EXPECT_EQ("ActionManager1", form.children[0].name);
  ASSERT_EQ(1u, form.children[0].children.size());
  EXPECT_EQ("TFileRun", form.children[0].children[0].class_name);
  EXPECT_EQ("Button1", form.children[1].name);
}

TEST(ParseFormData, ReportsSyntaxErrorsWithTheirLine) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"object F: TF\n  Caption = 'open\nend", "Line 2: unterminated string"},
      {"object F: TF\n  Caption 'x'\nend", "Line 2: '=' expected"},
      {"object F: TF\n  Left = 1\n", "Line 3: 'end' expected"},
      {"thing F: TF end", "Line 1: 'object' expected"},
      {"object F: TF\n  S = [a b]\nend", "Line 2: ',' or ']' expected"},
  };
  for (const Case& c : cases) {
    try {
      ParseFormData(c.text);
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const EReadError& e) {
      EXPECT_EQ(c.message, e.Message()) << c.text;
    }
  }
}

// A form that reads a given text and counts the calls of its handlers. The handlers are registered
// before the text is read because event properties look up their method by name during reading.
// With with_handlers false the same text fails on its first event property.
class ReadForm : public TForm {
 public:
  explicit ReadForm(const std::string& data, bool with_handlers = true) : TForm(nullptr) {
    if (with_handlers) {
      RegisterHandler("Button1Click", [this](TObject*) { ++clicks; });
      RegisterHandler("FormShow", [this](TObject*) { ++shows; });
    }
    ReadFormText(data);
  }
  int clicks = 0;
  int shows = 0;
};

// Covers a windowed control, a control with a list property, and a component without a window
// nested in a holder. FileRun1 leaves out Operation, so the test can see the value the class
// starts with.
const char kReadFormData[] =
    "object Form1: TForm1\n"
    "  Caption = 'Reader'\n"
    "  ClientWidth = 200\n"
    "  ClientHeight = 100\n"
    "  OnShow = FormShow\n"
    "  object Button1: TButton\n"
    "    Caption = '&Ok'\n"
    "    OnClick = Button1Click\n"
    "  end\n"
    "  object RichEdit1: TRichEdit\n"
    "    Top = 300\n"
    "    ReadOnly = True\n"
    "    Lines.Strings = (\n"
    "      'MWSEC.ADT'\n"
    "      'MWLOCK.LOK')\n"
    "  end\n"
    "  object ActionManager1: TActionManager\n"
    "    StyleName = 'XP Style'\n"
    "    object FileRun1: TFileRun\n"
    "      Category = 'File'\n"
    "      ShowCmd = scShowNoActivate\n"
    "      BrowseDlg.Title = 'Run'\n"
    "    end\n"
    "  end\n"
    "end\n";

TEST(ReadFormText, CreatesComponentsOwnedByTheFormWithTheirSettingsAndHandlers) {
  ReadForm form(kReadFormData);
  EXPECT_EQ("Form1", form.Name());
  EXPECT_EQ("Reader", form.Caption());
  auto* button = form.Bind<TButton>("Button1");
  EXPECT_EQ(&form, button->Owner());
  EXPECT_EQ(&form, button->Parent());
  ASSERT_TRUE(button->HandleAllocated());
  EXPECT_EQ(form.Handle(), GetParent(button->Handle()));
  button->Click();
  EXPECT_EQ(1, form.clicks);
  // Reading binds the event without running it, so the test looks at the handler itself and not at
  // the shows counter.
  ASSERT_TRUE(form.OnShow);

  // The lookup ignores case: "richedit1" finds RichEdit1.
  auto* edit = form.Bind<TRichEdit>("richedit1");
  EXPECT_TRUE(edit->ReadOnly());
  EXPECT_EQ(2, edit->Lines().Count());
  EXPECT_EQ(1, edit->Lines().IndexOf("mwlock.lok"));
  // The lines are joined with \r\n between them and none after the last.
  EXPECT_EQ("MWSEC.ADT\r\nMWLOCK.LOK", edit->WindowText());

  auto* run = form.Bind<TFileRun>("FileRun1");
  auto* manager = form.Bind<TActionManager>("ActionManager1");
  // The owner is the form although FileRun1 stands inside ActionManager1 in the text; the manager
  // just lists it as an action.
  EXPECT_EQ(&form, run->Owner());
  EXPECT_EQ("XP Style", manager->StyleName());
  ASSERT_EQ(1, manager->ActionCount());
  EXPECT_EQ(run, manager->Actions(0));
  EXPECT_EQ(SW_SHOWNOACTIVATE, run->ShowCmd);
  EXPECT_EQ("Run", run->BrowseDlgTitle);
  EXPECT_EQ("open", run->Operation);

  // Bind fails both for a name that exists with another class and for a name that does not exist.
  EXPECT_THROW(form.Bind<TCheckBox>("Button1"), EReadError);
  EXPECT_THROW(form.Bind<TButton>("Missing"), EReadError);
}

// An error in a property starts with "Error reading" and the component's name, and the form's own
// properties use the form's name. The unknown class has no such prefix, because the class is
// looked up before a component exists that could be named. The third case turns the handlers off
// so that Button1Click is missing.
TEST(ReadFormText, NamesTheComponentAndPropertyInItsErrors) {
  struct Case {
    std::string data;
    bool handlers;
    const char* message;
  } cases[] = {
      {"object F: TF\n object B: TButton\n  Colour = 1\n end\nend", true,
       "Error reading B.Colour: Property Colour does not exist"},
      {"object F: TF\n object B: TButton\n  Font.Bogus = 1\n end\nend", true,
       "Error reading B.Font.Bogus: Property Font.Bogus does not exist"},
      {"object F: TF\n object B: TButton\n  OnClick = Button1Click\n end\nend", false,
       "Error reading B.OnClick: Method Button1Click does not exist"},
      {"object F: TF\n  OnShow = Nowhere\nend", true,
       "Error reading F.OnShow: Method Nowhere does not exist"},
      {"object F: TF\n object B: TButton\n  Visible = 3\n end\nend", true,
       "Error reading B.Visible: Invalid property value 3"},
      {"object F: TF\n object B: TNoSuchClass\n end\nend", true, "Class TNoSuchClass not found"},
  };
  for (const Case& c : cases) {
    try {
      ReadForm form(c.data, c.handlers);
      ADD_FAILURE() << "no error for " << c.data;
    } catch (const EReadError& e) {
      EXPECT_EQ(c.message, e.Message());
    }
  }
}

// Inside the local class, ReadForm means the member function inherited from the form base and not
// the test class of the same name above. The resource TTESTFORM must be linked into the test
// program, or the constructor raises before the first check.
TEST(ReadForm, ReadsTheFormDataResourceNamedAfterTheClass) {
  class TTestForm : public TForm {
   public:
    TTestForm() : TForm(nullptr) { ReadForm("TTESTFORM"); }
  } form;
  EXPECT_EQ("Test 'form'", form.Caption());
  EXPECT_EQ("&Go", form.Bind<TButton>("Button1")->Caption());
  EXPECT_THROW(LoadFormDataResource("TNOSUCHFORM"), EResNotFound);
}

}  // namespace
}  // namespace vcl
