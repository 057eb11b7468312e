// The periodic orbits as text: the CSV the orbits command prints (and the page copies), and each reason
// a family stops, in words.
#pragma once
#include "model/orbits.h"

// The CSV header line, without its newline.
constexpr const char *orbcsvhead = "point,f,x0,vy0,period,jacobi,stability";

// Row of orbit o of Lp's family at mass fraction frac, without a newline, into buf (n bytes, 200 are
// always enough); the numbers as %.17g, so each reads back as the same double. Returns its length.
int orbcsvrow(char *buf, int n, int p, double frac, const orbit &o);

// Why an orbit could not be had or a family stopped (orbnone: it is there), for the mass fraction and
// point asked for: a sentence without a newline.
const char *orbwhy(int reason);
