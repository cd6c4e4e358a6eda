#ifndef TESSARIN_H
#define TESSARIN_H
#endif
