# Copies a text file with Windows line ends, for Notepad:
#   cmake -DSOURCE=in -DTARGET=out -P windows_text.cmake
file(READ ${SOURCE} content)
string(REPLACE "\r\n" "\n" content "${content}")
string(REPLACE "\n" "\r\n" content "${content}")
file(WRITE ${TARGET} "${content}")
