// How big a font given in points is on a screen, decided once for every backend.
#pragma once

// The height in pixels of a font of `tenthsOfPoint` tenths of a point at
// `dotsPerInch`, rounded to the nearest pixel as MFC's CreatePointFont does
// (with MulDiv): 20 points at 96 dots per inch are 27 pixels.
int PointFontPixelHeight(int tenthsOfPoint, int dotsPerInch);
