/*
 * Turns integers and texts into bytes and back. The writer appends to a caller's vector, while the
 * reader walks a span with one position and a failure flag that stays set. Fields carry no type or
 * name, so reads must follow the order and widths of the writes.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace lj {

// Little-endian fixed fields, LEB128 varints and length-prefixed texts for the replay file.
class ByteWriter {
public:
    // Holds a reference, so the vector must outlive the writer.
    explicit ByteWriter(std::vector<uint8_t>& ioBytes) : m_bytes(ioBytes) {}
    void U8(uint8_t inValue) { m_bytes.push_back(inValue); }
    // The lowest byte goes first: 0x1234 in 2 bytes becomes 34 12. More than 8 bytes would shift
    // past the value's width.
    void Fixed(uint64_t inValue, int inBytes) {
        for (int i = 0; i < inBytes; ++i) m_bytes.push_back(static_cast<uint8_t>(inValue >> (8 * i)));
    }
    // Seven bits per byte, lowest first, with the high bit meaning that more follow: 300 becomes
    // AC 02.
    void Var(uint64_t inValue) {
        while (inValue >= 0x80) {
            m_bytes.push_back(static_cast<uint8_t>(inValue | 0x80));
            inValue >>= 7;
        }
        m_bytes.push_back(static_cast<uint8_t>(inValue));
    }
    void SignedVar(int64_t inValue) { Var(ZigZag(inValue)); }
    void Text(const std::string& inText) {
        Var(inText.size());
        m_bytes.insert(m_bytes.end(), inText.begin(), inText.end());
    }
    // Interleaves the signs so that small negatives stay short: 0, -1, 1, -2 become 0, 1, 2, 3.
    static uint64_t ZigZag(int64_t inValue) {
        return (static_cast<uint64_t>(inValue) << 1) ^ static_cast<uint64_t>(inValue >> 63);
    }

private:
    std::vector<uint8_t>& m_bytes;
};

// Reads what ByteWriter wrote. Running past the end or a malformed varint sets Failed() and
// returns zeros from then on, so a damaged file is refused, never read out of bounds.
class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> inBytes) : m_bytes(inBytes) {}
    bool Failed() const { return m_failed; }
    bool AtEnd() const { return m_at >= m_bytes.size(); }
    size_t Offset() const { return m_at; }
    uint8_t U8() {
        if (m_at >= m_bytes.size()) return Fail();
        return m_bytes[m_at++];
    }
    uint64_t Fixed(int inBytes) {
        uint64_t value = 0;
        for (int i = 0; i < inBytes; ++i) value |= static_cast<uint64_t>(U8()) << (8 * i);
        return m_failed ? 0 : value;
    }
    uint64_t Var() {
        uint64_t value = 0;
        // Ten groups of seven bits cover 64 bits; a tenth byte that still announces another is
        // malformed.
        for (int shift = 0; shift < 64; shift += 7) {
            const uint8_t byte = U8();
            if (m_failed) return 0;
            value |= static_cast<uint64_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) return value;
        }
        return Fail();
    }
    int64_t SignedVar() {
        const uint64_t value = Var();
        // Undoes ZigZag: 3 gives 1 ^ -1, which is -2.
        return static_cast<int64_t>(value >> 1) ^ -static_cast<int64_t>(value & 1);
    }
    std::string Text(size_t inMaxLength) {
        const uint64_t length = Var();
        // Comparing with the bytes left, rather than adding to the position, cannot overflow on a
        // huge length.
        if (m_failed || length > inMaxLength || length > m_bytes.size() - m_at) {
            Fail();
            return {};
        }
        std::string text(reinterpret_cast<const char*>(m_bytes.data() + m_at), length);
        m_at += length;
        return text;
    }

private:
    // Moving to the end makes later byte reads fail too. AtEnd() is then true as well, so callers
    // need Failed() to tell damage from a normal end.
    uint8_t Fail() {
        m_failed = true;
        m_at = m_bytes.size();
        return 0;
    }
    std::span<const uint8_t> m_bytes;
    size_t m_at = 0;
    bool m_failed = false;
};

} // namespace lj
