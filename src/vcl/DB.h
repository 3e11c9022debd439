// src/vcl/DB.h
// Datasets as the data-aware controls see them: a result of rows with named columns, read as
// text, and a current row. A dataset holds its whole result once open.
#ifndef VCL_DB_H
#define VCL_DB_H

#include <optional>
#include <string>
#include <vector>

#include "vcl/Classes.h"

namespace vcl {

class TDataSet;

// A column of the open dataset, read at the current row.
class TField {
 public:
  TField(TDataSet* dataset, int index, std::string name)
      : dataset_(dataset), index_(index), name_(std::move(name)) {}
  const std::string& FieldName() const { return name_; }
  int Index() const { return index_; }
  // The current row's value as text; empty for NULL and while the result has no rows.
  std::string AsString() const;
  bool IsNull() const;

 private:
  TDataSet* dataset_;
  int index_;
  std::string name_;
};

// Told when a dataset opens, closes or moves (the data source and through it the grid).
class TDataSetObserver {
 public:
  virtual ~TDataSetObserver() = default;
  virtual void DataSetChanged(TDataSet* dataset) = 0;   // opened, closed, new rows
  virtual void RecordChanged(TDataSet* dataset) = 0;    // the current row moved
};

class TDataSet : public TComponent {
 public:
  explicit TDataSet(TComponent* owner) : TComponent(owner) {}
  ~TDataSet() override;

  bool Active() const { return active_; }
  // true runs the dataset's statement and makes its first row current; false closes it.
  void SetActive(bool active);
  void Open() { SetActive(true); }
  void Close() { SetActive(false); }

  int FieldCount() const { return static_cast<int>(fields_.size()); }
  TField* Fields(int index) { return &fields_[index]; }
  // The column of that name without regard to case, or nullptr.
  TField* FindField(const std::string& name);
  // As FindField; raises EDatabaseError "<Name>: Field '<name>' not found" when missing.
  TField* FieldByName(const std::string& name);

  int RecordCount() const { return active_ ? RowCount() : 0; }
  // The current row, 0-based; -1 when there are none.
  int RecNo() const { return active_ && RowCount() > 0 ? row_ : -1; }
  void SetRecNo(int row);
  void First();
  void Next();
  void Prior();
  // True once a move went past the last row, and at once for an empty result.
  bool Eof() const { return eof_; }
  bool Bof() const { return bof_; }

  // The value of any row, for a grid that shows them all.
  std::optional<std::string> CellText(int row, int column) const;

  void AddObserver(TDataSetObserver* observer);
  void RemoveObserver(TDataSetObserver* observer);

 protected:
  // Runs the statement; fills the columns through the result. Raises on failure.
  virtual void InternalOpen() = 0;
  virtual void InternalClose() = 0;
  virtual int RowCount() const = 0;
  virtual std::vector<std::string> ColumnNames() const = 0;
  virtual std::optional<std::string> Value(int row, int column) const = 0;

  void CheckActive() const;

 private:
  friend class TField;
  void NotifyDataSetChanged();
  void NotifyRecordChanged();

  bool active_ = false;
  int row_ = 0;
  bool eof_ = true;
  bool bof_ = true;
  std::vector<TField> fields_;
  std::vector<TDataSetObserver*> observers_;
};

// Links data-aware controls to a dataset (DataSet property in the form data).
class TDataSource : public TComponent, public TDataSetObserver {
 public:
  explicit TDataSource(TComponent* owner) : TComponent(owner) {}
  ~TDataSource() override;

  TDataSet* DataSet() const { return dataset_; }
  void SetDataSet(TDataSet* dataset);

  void AddObserver(TDataSetObserver* observer);
  void RemoveObserver(TDataSetObserver* observer);

  bool SetProperty(const std::string& name, const TPropertyValue& value) override;
  void Loaded() override;

  void DataSetChanged(TDataSet* dataset) override;
  void RecordChanged(TDataSet* dataset) override;

 private:
  TDataSet* dataset_ = nullptr;
  std::string dataset_name_;  // from the form data, resolved in Loaded()
  std::vector<TDataSetObserver*> observers_;
};

}  // namespace vcl

#endif  // VCL_DB_H
