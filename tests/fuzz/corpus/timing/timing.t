Condition	Start	End	Duration	SegmentNr	ConditionNr
1	0.5	1.5	1	1	1
2	2	3.25	1.25	2	2

A:
Condition	Start	End	Duration	SegmentNr	ConditionNr
7	10	11	1	1	7
