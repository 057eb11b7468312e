// The periodic orbits and their tubes as text: the CSV the orbits command prints (and the page copies), and
// each reason a family stops or a tube is refused, in words.
#pragma once
#include "model/manifold.h"
#include "model/orbits.h"

// The CSV header line, without its newline: today's columns, then the in-plane and out-of-plane indices and
// the closest approach to a mass.
constexpr const char *orbcsvhead = "point,f,x0,vy0,period,jacobi,stability,inplane,outofplane,closest";

// The same for a bifurcation orbit, with the index that passes a value there (inplane or outofplane) and
// that value (1 or -1).
constexpr const char *orbbifhead =
    "point,f,x0,vy0,period,jacobi,stability,inplane,outofplane,closest,index,passes";

// Row of orbit o of Lp's family at mass fraction frac, without a newline, into buf (n bytes, 200 are
// always enough); the numbers as %.17g, so each reads back as the same double. Returns its length.
int orbcsvrow(char *buf, int n, int p, double frac, const orbit &o);

// The row of bifurcation orbit b (300 bytes are always enough).
int orbbifrow(char *buf, int n, int p, double frac, const orbbif &b);

// Why an orbit could not be had or a family stopped (orbnone: it is there), for the mass fraction and
// point asked for: a sentence without a newline.
const char *orbwhy(int reason);

// The CSV header line of a tube's cut, without its newline.
constexpr const char *tubecsvhead = "x,y,vx,vy,t,phase";

// Row of a tube's body c into buf (n bytes, 200 are always enough), as orbcsvrow.
int tubecsvrow(char *buf, int n, const tubepoint &c);

// Why there is no tube (tubeok: there is), a sentence without a newline.
const char *tubewhy(int reason);

// Where bodies stopped short of the section (tubeplot to tubestep), to follow their number: "out of the
// plot".
const char *tubestopwhy(int end);
