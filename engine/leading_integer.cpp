#include "leading_integer.h"

void LeadingIntegerReader::Add(std::string_view part)
{
    std::size_t i = 0;
    if (m_stage == Stage::Blanks) {
        while (i < part.size() && (part[i] == ' ' || (part[i] >= '\t' && part[i] <= '\r')))
            ++i;
        if (i == part.size())
            return;
        m_stage = Stage::Digits;
        if (part[i] == '+' || part[i] == '-')
            m_negative = part[i++] == '-';
    }
    if (m_stage != Stage::Digits)
        return;
    for (; i < part.size(); ++i) {
        if (part[i] < '0' || part[i] > '9') {
            m_stage = Stage::Done;
            return;
        }
        m_value = m_value * 10u + static_cast<std::uint32_t>(part[i] - '0');
    }
}

std::int32_t LeadingIntegerReader::Value() const
{
    return static_cast<std::int32_t>(m_negative ? 0u - m_value : m_value);
}

std::int32_t ReadLeadingInteger(std::string_view text)
{
    LeadingIntegerReader reader;
    reader.Add(text);
    return reader.Value();
}
