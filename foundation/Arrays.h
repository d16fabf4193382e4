// Arrays of values: CArrayEx for plain lists and CSortedArray, which keeps a
// compare function, finds and inserts by binary search and sorts by its own
// quicksort (the order of equal elements that the ranking relies on).
#pragma once

#include <stdexcept>
#include <utility>
#include <vector>

// Raised for an index out of range, as the records' accessors do.
class CInvalidArgException : public std::invalid_argument {
public:
    CInvalidArgException() : std::invalid_argument("index out of range") {}
};

template <typename T>
class CArrayEx {
public:
    CArrayEx() = default;

    int GetSize() const { return static_cast<int>(m_data.size()); }
    int GetCount() const { return GetSize(); }
    int GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return m_data.empty(); }
    void SetSize(int size) { m_data.resize(size < 0 ? 0 : static_cast<size_t>(size)); }

    T& ElementAt(int index) { return m_data.at(Check(index)); }
    const T& ElementAt(int index) const { return m_data.at(Check(index)); }
    T& operator[](int index) { return ElementAt(index); }
    const T& operator[](int index) const { return ElementAt(index); }
    const T& GetAt(int index) const { return ElementAt(index); }
    void SetAt(int index, const T& value) { ElementAt(index) = value; }
    T* GetData() { return m_data.data(); }
    const T* GetData() const { return m_data.data(); }

    int Add(const T& value) {
        m_data.push_back(value);
        return GetSize() - 1;
    }
    // Appends an element made in place from args (no temporary copied in).
    template <typename... Args>
    int AddNew(Args&&... args) {
        m_data.emplace_back(std::forward<Args>(args)...);
        return GetSize() - 1;
    }
    // Inserts count copies before index; an index at or past the end appends.
    void InsertAt(int index, const T& value, int count = 1) {
        if (index < 0) throw CInvalidArgException();
        if (count <= 0) return;
        if (index > GetSize()) m_data.resize(static_cast<size_t>(index));
        m_data.insert(m_data.begin() + index, static_cast<size_t>(count), value);
    }
    void RemoveAt(int index, int count = 1) {
        if (index < 0 || count < 0 || index + count > GetSize()) throw CInvalidArgException();
        m_data.erase(m_data.begin() + index, m_data.begin() + index + count);
    }
    void RemoveAll() { m_data.clear(); }
    void Copy(const CArrayEx& other) { m_data = other.m_data; }
    int Append(const CArrayEx& other) {
        int at = GetSize();
        m_data.insert(m_data.end(), other.m_data.begin(), other.m_data.end());
        return at;
    }

    typename std::vector<T>::iterator begin() { return m_data.begin(); }
    typename std::vector<T>::iterator end() { return m_data.end(); }
    typename std::vector<T>::const_iterator begin() const { return m_data.begin(); }
    typename std::vector<T>::const_iterator end() const { return m_data.end(); }

    bool operator==(const CArrayEx& other) const { return m_data == other.m_data; }

protected:
    size_t Check(int index) const {
        if (index < 0 || index >= GetSize()) throw CInvalidArgException();
        return static_cast<size_t>(index);
    }
    std::vector<T> m_data;
};

// (element, other, mode, context) -> negative, 0 or positive as element
// sorts before, with or after other.
template <typename T>
using CSortedArrayCompare = int (*)(T* element, T* other, int mode, void* context);

template <typename T>
class CSortedArray : public CArrayEx<T> {
public:
    CSortedArrayCompare<T> m_pCompare = nullptr;

    // Index of an element in [first, last] equal to key, or -1; last -1 is
    // the last element. A range outside the array finds nothing.
    int Find(T* key, int first = 0, int last = -1) {
        const int size = this->GetSize();
        if (size == 0 || !m_pCompare) return -1;
        if (last == -1) last = size - 1;
        if (first < 0 || last >= size || first > last) return -1;
        if (first == last) return Cmp(first, key) == 0 ? first : -1;
        while (first < last) {
            if (last == first + 1) {
                if (Cmp(last, key) == 0) return last;
                if (Cmp(first, key) == 0) return first;
                return -1;
            }
            int mid = first + (last - first) / 2;
            int r = Cmp(mid, key);
            if (r == 0) return mid;
            if (r > 0)
                last = mid;
            else
                first = mid;
        }
        return -1;
    }

    // Sorts start..end in place (end -1 is the last element); a range
    // outside the array is left alone.
    void Sort(int mode = 0, void* context = nullptr, int start = 0, int end = -1) {
        const int size = this->GetSize();
        if (size == 0 || !m_pCompare) return;
        if (end == -1) end = size - 1;
        if (start < 0 || end >= size || start >= end) return;
        QuickSort(mode, context, start, end);
    }

    // Index where newElement goes: in front of an equal element, else before
    // the first element that sorts after it.
    int FindInsertPos(T* newElement) {
        int high = this->GetSize() - 1;
        int low = 0;
        int pos = high / 2;
        if (!m_pCompare) return this->GetSize();
        while (high >= low) {
            int r = m_pCompare(newElement, &this->m_data[static_cast<size_t>(pos)], -1, nullptr);
            if (r == 0) return pos;
            if (r > 0)
                low = pos + 1;
            else
                high = pos - 1;
            pos = low + (high - low) / 2;
        }
        return pos;
    }

    // Inserts at FindInsertPos and returns the index.
    int InsertSorted(const T& value) {
        T copy = value;
        int pos = FindInsertPos(&copy);
        this->InsertAt(pos, copy);
        return pos;
    }

private:
    int Cmp(int index, T* key) { return m_pCompare(&this->m_data[static_cast<size_t>(index)], key, -1, nullptr); }

    void QuickSort(int mode, void* context, int start, int end) {
        auto& d = this->m_data;
        T pivot = d[static_cast<size_t>((start + end) / 2)];
        int i = start, j = end;
        for (;;) {
            while (m_pCompare(&d[static_cast<size_t>(i)], &pivot, mode, context) < 0 && i < end) ++i;
            while (m_pCompare(&d[static_cast<size_t>(j)], &pivot, mode, context) > 0 && j > start) --j;
            if (j < i) break;
            if (i != j) {
                T tmp = d[static_cast<size_t>(i)];
                d[static_cast<size_t>(i)] = d[static_cast<size_t>(j)];
                d[static_cast<size_t>(j)] = tmp;
            }
            ++i;
            --j;
            if (j < i) break;
        }
        if (start < j) QuickSort(mode, context, start, j);
        if (i < end) QuickSort(mode, context, i, end);
    }
};
