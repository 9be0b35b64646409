Condition	Start

1	0.25	1
 	 
01	0.5
Cond A:

1
5 abc
1 2.0
-1.5	93600.25
