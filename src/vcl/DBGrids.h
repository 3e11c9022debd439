// src/vcl/DBGrids.h
// The data-aware grid: every column of its data source's dataset, one row per record, with
// the current row kept in step with the dataset both ways. A report-style list view.
#ifndef VCL_DBGRIDS_H
#define VCL_DBGRIDS_H

#include <windows.h>
#include <commctrl.h>

#include "vcl/Controls.h"
#include "vcl/DB.h"

namespace vcl {

class TDBGrid : public TControl, public TDataSetObserver {
 public:
  explicit TDBGrid(TComponent* owner);
  ~TDBGrid() override;

  TDataSource* DataSource() const { return data_source_; }
  void SetDataSource(TDataSource* source);
  TFont& TitleFont() { return title_font_; }
  bool ReadOnly() const { return read_only_; }

  // The grid's current row (0-based), -1 when it shows no rows.
  int Row() const;
  int RowCount() const;
  int ColumnCount() const;
  std::string ColumnTitle(int column) const;
  std::string CellText(int row, int column) const;

  TNotifyEvent OnDblClick;
  // Every character typed in the grid, before the grid's own handling of it.
  TKeyPressEvent OnKeyPress;

  bool SetProperty(const std::string& name, const TPropertyValue& value) override;
  void Loaded() override;
  void ReleaseLinks() override;
  void ScaleBy(int m, int d) override;

  void DataSetChanged(TDataSet* dataset) override;
  void RecordChanged(TDataSet* dataset) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void AfterCreateHandle() override;
  LRESULT WndProc(UINT message, WPARAM wparam, LPARAM lparam) override;
  bool Notify(NMHDR* header, LRESULT& result) override;

 private:
  TDataSet* DataSet() const { return data_source_ ? data_source_->DataSet() : nullptr; }
  void Rebuild();
  void SelectRow(int row);

  TDataSource* data_source_ = nullptr;
  std::string data_source_name_;
  TFont title_font_;
  bool read_only_ = false;
  bool updating_ = false;
};

}  // namespace vcl

#endif  // VCL_DBGRIDS_H
