// src/vcl/DB.cpp
#include "vcl/DB.h"

#include <algorithm>

#include "vcl/SysUtils.h"

namespace vcl {

// Keeps a current row with begin and end flags over a result that a derived class supplies, and
// tells observers about changes. Opening or closing ends in DataSetChanged, a move in
// RecordChanged; a data source observes one dataset and passes both calls on to its own observers.
// Fields store no values but read the dataset's current row at each call, so they follow its
// moves. They are rebuilt on open and dropped on close, so a TField pointer must not be kept
// across either.
std::string TField::AsString() const {
  int row = dataset_->RecNo();
  if (row < 0) return std::string();
  return dataset_->Value(row, index_).value_or(std::string());
}

bool TField::IsNull() const {
  int row = dataset_->RecNo();
  return row < 0 || !dataset_->Value(row, index_).has_value();
}

TDataSet::~TDataSet() {
  // Observers outlive nothing here: the owner destroys datasets and sources together.
  observers_.clear();
}

void TDataSet::SetActive(bool active) {
  if (active == active_) return;
  if (active) {
    // Runs before active_ is set: when it raises, the dataset stays closed and no observer is
    // told.
    InternalOpen();
    fields_.clear();
    std::vector<std::string> names = ColumnNames();
    for (size_t i = 0; i < names.size(); ++i) fields_.emplace_back(this, static_cast<int>(i), names[i]);
    active_ = true;
    row_ = 0;
    eof_ = bof_ = true;
    if (RowCount() > 0) eof_ = false;
  } else {
    active_ = false;
    fields_.clear();
    row_ = 0;
    eof_ = bof_ = true;
    InternalClose();
  }
  NotifyDataSetChanged();
}

TField* TDataSet::FindField(const std::string& name) {
  for (TField& f : fields_) {
    if (SameText(f.FieldName(), name)) return &f;
  }
  return nullptr;
}

TField* TDataSet::FieldByName(const std::string& name) {
  TField* field = FindField(name);
  if (!field) throw EDatabaseError(Format("%s: %s", Name(), Format("Field '%s' not found", name)));
  return field;
}

void TDataSet::CheckActive() const {
  if (!active_) throw EDatabaseError(Name() + ": Cannot perform this operation on a closed dataset");
}

void TDataSet::SetRecNo(int row) {
  CheckActive();
  if (RowCount() == 0) return;
  // The empty result has already returned, since clamp needs an upper bound of at least 0. With 5
  // rows, 9 becomes 4 and -1 becomes 0.
  row = std::clamp(row, 0, RowCount() - 1);
  bool moved = row != row_;
  row_ = row;
  eof_ = bof_ = false;
  if (moved) NotifyRecordChanged();
}

void TDataSet::First() {
  CheckActive();
  row_ = 0;
  bof_ = true;
  eof_ = RowCount() == 0;
  NotifyRecordChanged();
}

void TDataSet::Next() {
  CheckActive();
  bof_ = false;
  // With 3 rows and row_ at 2, the row stays at 2, eof_ turns true and nobody is notified. A loop
  // that runs until Eof therefore sees the last row once.
  if (row_ + 1 < RowCount()) {
    ++row_;
    NotifyRecordChanged();
  } else {
    eof_ = true;
  }
}

void TDataSet::Prior() {
  CheckActive();
  eof_ = false;
  if (row_ > 0) {
    --row_;
    NotifyRecordChanged();
  } else {
    bof_ = true;
  }
}

std::optional<std::string> TDataSet::CellText(int row, int column) const {
  if (!active_ || row < 0 || row >= RowCount() || column < 0 ||
      column >= static_cast<int>(fields_.size())) {
    return std::nullopt;
  }
  return Value(row, column);
}

void TDataSet::AddObserver(TDataSetObserver* observer) { observers_.push_back(observer); }

void TDataSet::RemoveObserver(TDataSetObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void TDataSet::NotifyDataSetChanged() {
  // Walks a copy, so an observer may add or remove itself during the call without invalidating the
  // loop.
  for (TDataSetObserver* o : std::vector<TDataSetObserver*>(observers_)) o->DataSetChanged(this);
}

void TDataSet::NotifyRecordChanged() {
  for (TDataSetObserver* o : std::vector<TDataSetObserver*>(observers_)) o->RecordChanged(this);
}

TDataSource::~TDataSource() { SetDataSet(nullptr); }

void TDataSource::SetDataSet(TDataSet* dataset) {
  if (dataset_ == dataset) return;
  if (dataset_) dataset_->RemoveObserver(this);
  dataset_ = dataset;
  if (dataset_) dataset_->AddObserver(this);
  // Also runs after unlinking, with nullptr, so observers must accept a null dataset and clear
  // what they show.
  DataSetChanged(dataset_);
}

void TDataSource::AddObserver(TDataSetObserver* observer) { observers_.push_back(observer); }

void TDataSource::RemoveObserver(TDataSetObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

bool TDataSource::SetProperty(const std::string& name, const TPropertyValue& value) {
  if (SameText(name, "DataSet") && value.kind == TPropertyValue::Kind::kIdent) {
    dataset_name_ = value.text;
    return true;
  }
  return TComponent::SetProperty(name, value);
}

void TDataSource::Loaded() {
  if (dataset_name_.empty() || !Owner()) return;
  auto* dataset = dynamic_cast<TDataSet*>(Owner()->FindComponent(dataset_name_));
  // Reached both when no component has that name and when the one found is not a dataset.
  if (!dataset) throw EReadError("Invalid property value: DataSet " + dataset_name_);
  SetDataSet(dataset);
}

void TDataSource::DataSetChanged(TDataSet* dataset) {
  for (TDataSetObserver* o : std::vector<TDataSetObserver*>(observers_)) o->DataSetChanged(dataset);
}

void TDataSource::RecordChanged(TDataSet* dataset) {
  for (TDataSetObserver* o : std::vector<TDataSetObserver*>(observers_)) o->RecordChanged(dataset);
}

}  // namespace vcl
