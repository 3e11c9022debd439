object TestForm: TTestForm
  Left = 0
  Top = 0
  BorderStyle = bsSingle
  Caption = 'Test '#39'form'#39
  ClientHeight = 120
  ClientWidth = 240
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  OldCreateOrder = False
  Position = poScreenCenter
  PixelsPerInch = 96
  TextHeight = 13
  object Button1: TButton
    Left = 8
    Top = 8
    Width = 75
    Height = 25
    Caption = '&Go'
    TabOrder = 0
  end
end
