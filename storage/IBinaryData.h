#pragma once
// Interfaces of everything that reads or writes itself at the current position of a
// little-endian binary stream (level records, the small value encoders, keyed binary files).
#include "storage/BinaryReader.h"
#include "storage/BinaryWriter.h"

namespace Velbo::Storage {

class IBinaryData {
  public:
    virtual ~IBinaryData() = default;
    // Reads itself at the reader's position. Answers false when the data is short or wrong;
    // the reader then carries the reason and the object keeps what was read before the error.
    virtual bool Read(BinaryReader& reader) = 0;
    // Writes itself at the writer's position. Answers false when the value cannot be stored;
    // the writer then carries the reason and what it holds is not a valid record.
    virtual bool Write(BinaryWriter& writer) const = 0;
};

// The value seen as an int (used for the count of a list).
class INumberData {
  public:
    virtual ~INumberData() = default;
    virtual int GetNumberValue() const = 0;
    virtual void SetNumberValue(int value) = 0;
    // The largest count this encoder can store.
    virtual int MaxNumberValue() const = 0;
};

template <typename T> class IValueBinaryData : public IBinaryData {
  public:
    virtual const T& GetValue() const = 0;
    virtual void SetValue(const T& value) = 0;
};

} // namespace Velbo::Storage
