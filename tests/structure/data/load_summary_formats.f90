! Reference lines of the load summary with six decimals (D 6, Dt 3): three steps of one sea state
! at 20 degrees, their base shear and overturning moment, the extremes, the transfer-function row
! and an added-mass row, computed and formatted here in single precision.
program load_summary_formats
  implicit none
  real :: L(6,3), B(3), BA(3), O(3), OA(3), p(3)
  real :: beta, cb, sb, s, a, H, T, bmag, omag
  real :: bmax, bmaxs, bmin, omax, omaxs, omin, pbmax, pomax, pbmin, pomin
  real :: tf(8)
  integer :: i
  L(:,1) = (/ 1234.5, -321.25, 7.0e7, -4.5, 2.5e5, 12.0 /)
  L(:,2) = (/ -2500.0, 100.0, 0.0, 3.0e5, -1.0e5, -7.0 /)
  L(:,3) = (/ 800.0, 900.0, -1.0, -2.0e5, -3.0e5, 0.5 /)
  p = (/ 10.0, 55.0, 100.0 /)
  H = 7.5
  T = 360.0
  beta = 20.0 * 0.017453292
  cb = cos(beta)
  sb = sin(beta)
  do i = 1, 3
    s = L(1,i) * cb + L(2,i) * sb
    B(i) = sqrt(L(1,i)**2 + L(2,i)**2)
    if (s < 0.0) B(i) = -B(i)
    a = atan2(L(2,i), L(1,i))
    if (a < 0.0) a = a + 6.2831855
    BA(i) = (a - beta) * 180.0 / 3.1415927
    s = cb * L(5,i) - sb * L(4,i)
    O(i) = sqrt(L(4,i)**2 + L(5,i)**2)
    if (s < 0.0) O(i) = -O(i)
    a = atan2(L(5,i), L(4,i))
    if (a < 0.0) a = a + 6.2831855
    OA(i) = (a - beta) * 180.0 / 3.1415927
    bmag = sqrt(L(1,i)**2 + L(2,i)**2)
    omag = sqrt(L(4,i)**2 + L(5,i)**2)
    if (i == 1) then
      bmax = bmag; bmaxs = B(1); bmin = B(1); omax = omag; omaxs = O(1); omin = O(1)
      pbmax = p(1); pomax = p(1); pbmin = p(1); pomin = p(1)
    else
      if (bmag > bmax) then
        bmax = bmag; pbmax = p(i)
      end if
      bmaxs = max(bmaxs, B(i))
      if (B(i) < bmin) then
        bmin = B(i); pbmin = p(i)
      end if
      if (omag > omax) then
        omax = omag; pomax = p(i)
      end if
      omaxs = max(omaxs, O(i))
      if (O(i) < omin) then
        omin = O(i); pomin = p(i)
      end if
    end if
  end do
  do i = 1, 3
    write(*,'(6X,I5,1X,F10.3,1X,6(4X,1PE13.6))') i, p(i), L(:,i)
  end do
  do i = 1, 3
    write(*,'(6X,I5,3X,F6.1,5X,1PE13.6,10X,0PF6.1,15X,1PE13.6,13X,0PF6.1)') i, p(i), B(i), BA(i), O(i), OA(i)
  end do
  write(*,'(/A,1PE13.6,A,0PF6.1//A,1PE13.6,A,0PF6.1)') '       MAXIMUM BASE SHEAR         =', bmax, &
       '  AT PHASE = ', pbmax, '       MAXIMUM OVERTURNING MOMENT =', omax, '  AT PHASE = ', pomax
  write(*,'(/A,1PE13.6,A,0PF6.1//A,1PE13.6,A,0PF6.1)') '       MINIMUM BASE SHEAR         =', bmin, &
       '  AT PHASE = ', pbmin, '       MINIMUM OVERTURNING MOMENT =', omin, '  AT PHASE = ', pomin
  tf(1) = 1.0
  tf(2) = 20.0
  tf(3) = 6.2831855 / T
  tf(4) = (bmaxs - bmin) / H
  tf(5) = (omaxs - omin) / H
  tf(6) = bmin / H
  tf(7) = omin / H
  tf(8) = 3.0
  write(*,'(4X,I8,4X,9(1PE12.4,2X),A,2X,I8,4X,1PE10.2,1X,A)') int(tf(1)), tf(2), tf(3), 6.2831855 / tf(3), &
       tf(4), tf(5), H * tf(6), H * tf(7), (tf(6) + tf(4)) * H, (tf(7) + tf(5)) * H, ':', int(tf(8)), 45.0, '  [s]'
  write(*,'(A,2X,4(1PE13.6,2X))') '   X  ', 1.5, 0.25, 2.0, 3.75
end program load_summary_formats
