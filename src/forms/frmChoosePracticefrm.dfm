object frmChoosePractice: TfrmChoosePractice
  Left = 0
  Top = 0
  BorderStyle = bsSingle
  Caption = 'Choose A Practice'
  ClientHeight = 230
  ClientWidth = 410
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  Position = poScreenCenter
  OnShow = FormShow
  PixelsPerInch = 96
  TextHeight = 13
  object Label1: TLabel
    Left = 8
    Top = 192
    Width = 12
    Height = 13
    Caption = '__'
  end
  object Panel1: TPanel
    Left = 0
    Top = 0
    Width = 410
    Height = 185
    Align = alTop
    BevelInner = bvLowered
    TabOrder = 0
    object DBGrid1: TDBGrid
      Left = 2
      Top = 2
      Width = 406
      Height = 181
      Align = alClient
      DataSource = DataSourceMWDBLIST
      ReadOnly = True
      TabOrder = 0
      TitleFont.Charset = DEFAULT_CHARSET
      TitleFont.Color = clWindowText
      TitleFont.Height = -11
      TitleFont.Name = 'MS Sans Serif'
      TitleFont.Style = []
      OnDblClick = DBGrid1DblClick
      OnKeyPress = DBGrid1KeyPress
    end
  end
  object Button2: TButton
    Left = 232
    Top = 200
    Width = 75
    Height = 25
    Caption = '&Cancel'
    TabOrder = 2
    OnClick = Button2Click
  end
  object Button1: TButton
    Left = 312
    Top = 200
    Width = 75
    Height = 25
    Caption = '&Ok'
    TabOrder = 1
    OnClick = Button1Click
  end
  object AdsConnectionRootDataPath: TAdsConnection
    IsConnected = False
    AdsServerTypes = [stADS_REMOTE, stADS_LOCAL]
    LoginPrompt = True
    Compression = ccAdsCompressionNotSet
    Left = 24
    Top = 56
  end
  object MWDBLIST: TAdsQuery
    DatabaseName = 'AdsConnectionRootDataPath'
    StoreActive = True
    SQL.Strings = (
      'Select *'
      'From MWDBLIST'
      'Order By MWDBLIST."Dataset Name"')
    Left = 64
    Top = 56
  end
  object DataSourceMWDBLIST: TDataSource
    DataSet = MWDBLIST
    Left = 104
    Top = 56
  end
end
