object Form1: TForm1
  Left = 0
  Top = 0
  BorderStyle = bsToolWindow
  Caption = 'Ruriziri Rollback to V8'
  ClientHeight = 94
  ClientWidth = 288
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  OldCreateOrder = False
  OnShow = FormShow
  PixelsPerInch = 96
  TextHeight = 13
  object Button1: TButton
    Left = 8
    Top = 8
    Width = 75
    Height = 25
    Caption = 'Rollback'
    TabOrder = 0
    OnClick = Button1Click
  end
  object Button2: TButton
    Left = 24
    Top = 136
    Width = 75
    Height = 25
    Caption = 'Get Dir List'
    TabOrder = 1
    Visible = False
    OnClick = Button2Click
  end
  object RichEdit1: TRichEdit
    Left = 81
    Top = 200
    Width = 720
    Height = 144
    Lines.Strings = (
      'MWADD.ADI'
      'MWADD.ADT'
      'MWALL.ADI'
      'MWALL.ADT'
      'MWBCO.ADI'
      'MWBCO.ADT'
      'MWBSP.ADT'
      'MWCAS.ADI'
      'MWCAS.ADM'
      'MWCAS.ADT'
      'MWCC.ADI'
      'MWCC.ADT'
      'MWCCD.ADI'
      'MWCCD.ADT'
      'MWCLA.ADI'
      'MWCLA.ADM'
      'MWCLA.ADT'
      'MWCLAE.ADI'
      'MWCLAE.ADM'
      'MWCLAE.ADT'
      'MWCON.ADI'
      'MWCON.ADM'
      'MWCON.ADT'
      'MWCPD.ADI'
      'MWCPD.ADT'
      'MWDEF.ADI'
      'MWDEF.ADT'
      'MWDEP.ADI'
      'MWDEP.ADT'
      'MWDIA.ADI'
      'MWDIA.ADT'
      'MWECR.ADI'
      'MWECR.ADM'
      'MWECR.ADT'
      'MWELG.ADI'
      'MWELG.ADM'
      'MWELG.ADT'
      'MWINS.ADI'
      'MWINS.ADT'
      'MWLOCK.LOK'
      'MWMUL.ADI'
      'MWMUL.ADT'
      'MWOBJ.ADI'
      'MWOBJ.ADM'
      'MWOBJ.ADT'
      'MWOPT.ADM'
      'MWOPT.ADT'
      'MWPAT.ADI'
      'MWPAT.ADT'
      'MWPAX.ADI'
      'MWPAX.ADT'
      'MWPER.ADI'
      'MWPER.ADT'
      'MWPHY.ADI'
      'MWPHY.ADT'
      'MWPINS.ADI'
      'MWPINS.ADT'
      'MWPLN.ADI'
      'MWPLN.ADT'
      'MWPPR.ADI'
      'MWPPR.ADT'
      'MWPRA.ADT'
      'MWPRO.ADI'
      'MWPRO.ADT'
      'MWREC.ADI'
      'MWREC.ADT'
      'MWRPH.ADI'
      'MWRPH.ADT'
      'MWSCD.ADI'
      'MWSCD.ADT'
      'MWSCR.ADI'
      'MWSCR.ADT'
      'MWSEC.ADT'
      'MWSEC.ADI'
      'MWSTR.ADI'
      'MWSTR.ADT'
      'MWTRN.ADI'
      'MWTRN.ADM'
      'MWTRN.ADT'
      'MWTRNE.ADI'
      'MWTRNE.ADM'
      'MWTRNE.ADT'
      'MWZIP.ADI'
      'MWZIP.ADT'
      'OHAPP.ADI'
      'OHAPP.ADM'
      'OHAPP.ADT'
      'OHCHK.ADI'
      'OHCHK.ADT'
      'OHEXC.ADI'
      'OHEXC.ADT'
      'OHOPT.ADT'
      'OHRM.ADI'
      'OHRM.ADT'
      'OHRPT.ADI'
      'OHRPT.ADM'
      'OHRPT.ADT'
      'OHRSN.ADI'
      'OHRSN.ADT'
      'OHRTP.ADI'
      'OHRTP.ADT'
      'OHTEXC.ADI'
      'OHTEXC.ADT'
      'OHTPL.ADI'
      'OHTPL.ADT'
      'OHTV0.ADT'
      'OHVIE.ADI'
      'OHVIE.ADT'
      'OHWAI.ADI'
      'OHWAI.ADM'
      'OHWAI.ADT')
    ReadOnly = True
    TabOrder = 2
  end
  object cbBrowse: TCheckBox
    Left = 127
    Top = 8
    Width = 153
    Height = 17
    Caption = 'Browse for Database folder'
    TabOrder = 3
  end
  object OpenDialog1: TOpenDialog
    Options = [ofHideReadOnly, ofEnableSizing]
    Left = 32
    Top = 40
  end
  object AdsConnection1: TAdsConnection
    IsConnected = False
    AdsServerTypes = [stADS_REMOTE, stADS_LOCAL]
    LoginPrompt = True
    Compression = ccAdsCompressionNotSet
    Left = 72
    Top = 40
  end
  object updtTables: TAdsQuery
    DatabaseName = 'AdsConnection1'
    StoreActive = True
    SQL.Strings = (
      'Update MWOPT'
      'Set [Data Version Number] = 17;'
      ''
      'Update OHWAI'
      'Set [Date Created] = CurDate();'
      ''
      'Update MWTRN'
      'Set [Statement Number] = 0;')
    Left = 112
    Top = 40
  end
  object ActionManager1: TActionManager
    Left = 152
    Top = 40
    StyleName = 'XP Style'
    object FileRun1: TFileRun
      Category = 'File'
      Browse = False
      BrowseDlg.Title = 'Run'
      Caption = '&Run...'
      Hint = 'Run|Runs an application'
      Operation = 'open'
      ShowCmd = scShowNoActivate
    end
  end
end
