#pragma once
// The first worksheet of an .xls workbook (Excel 97-2003, Excel 5.0/95).

#include <string_view>

namespace tablazatolvaso {

class Munkalap;

// Reads the file's bytes into `lap`; throws Elutasitas when it cannot be read whole.
void XlsOlvasas(std::string_view fajl, Munkalap &lap);

} // namespace tablazatolvaso
